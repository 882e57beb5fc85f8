#include "window/RememberedFolders.h"

#include "window/WindowSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {
Setting settingOf(RememberedFolder which)
{
    return which == RememberedFolder::Pictures ? Setting::PicturesFolder : Setting::JourneysFolder;
}
}

QString RememberedFolderOf(RememberedFolder which)
{
    const QString folder = KeptSetting(settingOf(which)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolderOf(RememberedFolder which, const QString& path)
{
    KeepSetting(settingOf(which), QFileInfo(path).absolutePath());
}

QString SuggestedInRememberedFolder(RememberedFolder which, const QString& name)
{
    const QString folder = RememberedFolderOf(which);
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}
