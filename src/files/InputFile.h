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

private:
    QString path_;
    QFile file_;
};

struct InputBytes {
    QByteArray bytes; // the whole file; empty unless it was read whole
    FileFailure failure; // why it was not opened or read
    bool tooLarge = false; // it holds more than was allowed
};
// The whole of a file that holds at most most bytes, opened as InputFile opens an input: the one way the programs
// read a file whole, so that a larger one, or one that grows past most while it is read, is never held.
InputBytes ReadInputFile(const QString& path, qint64 most);
