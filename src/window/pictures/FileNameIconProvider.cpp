#include "window/pictures/FileNameIconProvider.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace {
QMimeType typeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}
}

FileNameIconProvider::FileNameIconProvider()
{
    // A folder's own icon would be read from a file inside it.
    setOptions(QFileIconProvider::DontUseCustomDirectoryIcons);
}

QIcon FileNameIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot()) {
        return icon(QFileIconProvider::Drive);
    }
    if (info.isDir()) {
        return icon(QFileIconProvider::Folder);
    }
    const QIcon themed = QIcon::fromTheme(typeByName(info).iconName());
    return themed.isNull() ? icon(QFileIconProvider::File) : themed;
}

QString FileNameIconProvider::type(const QFileInfo& info) const
{
    // Qt's provider names these in a context of its own that the translations of this Qt lack; the file
    // dialog's context has the same words.
    if (info.isRoot()) {
        return QCoreApplication::translate("QFileDialog", "Drive");
    }
    if (info.isDir()) {
        return QCoreApplication::translate("QFileDialog", "Folder");
    }
    // Only a file's type is found by reading it.
    if (!info.isFile()) {
        return QFileIconProvider::type(info);
    }
    const QMimeType type = typeByName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}
