#include "window/WindowSettings.h"

#include "files/FileNames.h"
#include "files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Named here rather than through the application's organization, which would move the journal's data folder too.
QSettings settingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("iceberg"),
                     QStringLiteral("iceberg"));
}

// What QSettings reads and replaces, by its name alone: opening it would wait on a fifo at the window's start, and
// its writing would put a regular file in the place of a device, of /dev/null itself as root for the usual
// iceberg.conf -> /dev/null of a user who keeps no settings. A name that leads to anything but a regular file (or
// to nothing yet) keeps nothing and gives nothing.
bool settingsUsable()
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                             .filePath(QStringLiteral("iceberg/iceberg.conf"));
    return !ReplacingFile::refusal(path).failed();
}

// Older builds kept the Diario's size in Italian, and the journey dialog's journey in a file of its own.
void moveOldSettings(QSettings& settings)
{
    const QString oldSize = QStringLiteral("diario/size");
    if (settings.contains(oldSize)) {
        if (!settings.contains(SettingKey(Setting::JournalSize))) {
            settings.setValue(SettingKey(Setting::JournalSize), settings.value(oldSize));
        }
        settings.remove(oldSize);
    }
    const QString oldJourney = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                   .filePath(QStringLiteral("iceberg/journey.ini"));
    if (!QFile::exists(oldJourney)) {
        return;
    }
    {
        const QSettings old(oldJourney, QSettings::IniFormat);
        const std::pair<const char*, Setting> moved[] = {
            {"journey", Setting::Journey}, {"file", Setting::JourneyFile}, {"changed", Setting::JourneyChanged}};
        for (const auto& [key, setting] : moved) {
            if (old.contains(QLatin1String(key)) && !settings.contains(SettingKey(setting))) {
                settings.setValue(SettingKey(setting), old.value(QLatin1String(key)));
            }
        }
    }
    // The old file goes only once what it held is in the new one.
    settings.sync();
    if (settings.status() == QSettings::NoError) {
        QFile::remove(oldJourney);
    }
}
}

QString SettingKey(Setting setting)
{
    switch (setting) {
    case Setting::PicturesFolder:
        return QStringLiteral("folders/pictures");
    case Setting::JourneysFolder:
        return QStringLiteral("folders/journeys");
    case Setting::FavouritesFolder:
        return QStringLiteral("folders/favourites");
    case Setting::JournalSize:
        return QStringLiteral("journal/size");
    case Setting::Journey:
        return QStringLiteral("journey/last");
    case Setting::JourneyFile:
        return QStringLiteral("journey/file");
    case Setting::JourneyChanged:
        return QStringLiteral("journey/changed");
    }
    return QString();
}

QVariant KeptSetting(Setting setting)
{
    if (!settingsUsable()) {
        return QVariant();
    }
    QSettings settings = settingsFile();
    moveOldSettings(settings);
    return settings.value(SettingKey(setting));
}

void KeepSetting(Setting setting, const QVariant& value)
{
    KeepSettings({{setting, value}});
}

void KeepSettings(std::initializer_list<std::pair<Setting, QVariant>> values)
{
    if (!settingsUsable()) {
        return;
    }
    QSettings settings = settingsFile();
    moveOldSettings(settings);
    for (const auto& [setting, value] : values) {
        if (value.isValid()) {
            settings.setValue(SettingKey(setting), value);
        } else {
            settings.remove(SettingKey(setting));
        }
    }
}

QVariant FileNameSetting(const QString& name)
{
    return name.isEmpty() ? QVariant(QString()) : QVariant(FileNameBytes(name));
}

QString FileNameOfSetting(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray ? FileNameFromBytes(value.toByteArray()) : value.toString();
}
