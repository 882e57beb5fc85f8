/*
 * Maps each kind of folder to a setting and converts paths to and from their stored form. A folder
 * is checked whenever it is read, so one deleted since it was kept counts as none.
 */
#include "window/RememberedFolders.h"

#include "window/WindowSettings.h"

#include "files/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {
Setting settingOf(RememberedFolder which)
{
    switch (which) {
    case RememberedFolder::Pictures:
        return Setting::PicturesFolder;
    case RememberedFolder::Journeys:
        return Setting::JourneysFolder;
    case RememberedFolder::Favourites:
        return Setting::FavouritesFolder;
    }
    return Setting::PicturesFolder;
}
}

QString RememberedFolderOf(RememberedFolder which)
{
    const QString folder = FileNameOfSetting(KeptSetting(settingOf(which)));
    return !folder.isEmpty() && IsFolder(folder) ? folder : QString();
}

void RememberFolderOf(RememberedFolder which, const QString& path)
{
    // For /a/b/c.png this keeps /a/b; a relative path is first resolved against the current
    // directory.
    KeepSetting(settingOf(which), FileNameSetting(QFileInfo(path).absolutePath()));
}

QString SuggestedInRememberedFolder(RememberedFolder which, const QString& name)
{
    const QString folder = RememberedFolderOf(which);
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}
