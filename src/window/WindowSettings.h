#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

// What the window keeps across starts, each under its one name here, all in one file of the user's settings:
// $XDG_CONFIG_HOME/iceberg/iceberg.conf, whatever the program file is called.
enum class Setting {
    PicturesFolder, // where the last save of a picture worked
    JourneysFolder, // where the journey dialog last opened, saved or exported a journey
    FavouritesFolder, // where the Diario last exported its favourites
    JournalSize, // the Diario's size
    Journey, // the journey dialog's journey, as its file would hold it
    JourneyFile, // the file that journey was last opened from or saved to
    JourneyChanged, // whether it has changes not saved
};

// Its name in the file: a group and a key, in lower case.
QString SettingKey(Setting setting);

// What an older build kept under another name, or in a file of its own, is read from there the first time and kept
// under its own name from then on.
QVariant KeptSetting(Setting setting);
// A value that is not valid, QVariant(), forgets the setting.
void KeepSetting(Setting setting, const QVariant& value);
// Several at once, in one write of the file.
void KeepSettings(std::initializer_list<std::pair<Setting, QVariant>> values);

// A file's or folder's name is kept by its bytes: as text, a name that is not UTF-8 would come back at the next
// start with replacement characters and name another file. A name kept as text by an older build still reads.
QVariant FileNameSetting(const QString& name);
QString FileNameOfSetting(const QVariant& value);
