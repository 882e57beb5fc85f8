#include "window/RememberedFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// Named here rather than through the application's organization, which would move the journal's data folder too.
QSettings settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("iceberg"),
                     QStringLiteral("iceberg"));
}

QString keyOf(RememberedFolder which)
{
    return which == RememberedFolder::Pictures ? QStringLiteral("folders/pictures")
                                               : QStringLiteral("folders/journeys");
}
}

QString RememberedFolderOf(RememberedFolder which)
{
    const QString folder = settings().value(keyOf(which)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolderOf(RememberedFolder which, const QString& path)
{
    settings().setValue(keyOf(which), QFileInfo(path).absolutePath());
}

QString SuggestedInRememberedFolder(RememberedFolder which, const QString& name)
{
    const QString folder = RememberedFolderOf(which);
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}
