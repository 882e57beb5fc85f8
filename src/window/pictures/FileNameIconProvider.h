#pragma once

#include <QFileIconProvider>

// Icons and type names of a file dialog's entries from their names alone. Qt's own provider reads a file's first
// bytes when its name does not tell the type, on the event thread; in a folder such as /proc a read can block for
// ever (/proc/kmsg) and the whole program with it. Folders are named in the language of Qt's file dialog.
class FileNameIconProvider : public QFileIconProvider {
public:
    FileNameIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
