#pragma once

#include "files/FileFailure.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The one way the programs open a file they read: a journey, a picture that carries a recipe, a frame to join.
// Only a regular file is read, as its opened descriptor says: a fifo, a device or a socket named as an input
// would wait for a writer or never end, and a folder is no input. The open itself cannot wait for a fifo's
// writer.
class InputFile {
public:
    explicit InputFile(const QString& path);

    FileFailure open();
    // Open, positioned at the start, unbuffered reads of the descriptor.
    QFile& device() { return file_; }
    // A name of the opened file that another reader may open again and meet this same file, whatever the name
    // given now leads to.
    QString openedName() const;
    // The whole file when it holds at most most bytes; tooLarge tells when it holds more.
    FileFailure readAll(qint64 most, QByteArray& bytes, bool& tooLarge);

private:
    QString path_;
    QFile file_;
};
