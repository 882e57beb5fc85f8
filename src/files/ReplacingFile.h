#pragma once

#include "files/FileFailure.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// How a name that is a link is taken: followed, as a name the user gives; or refused, for the names a program
// makes of its own inside a folder, which it writes only as regular files there, never through a link.
enum class LinksAtName { Followed, Refused };

// A file written beside its destination and put in its place at once by commit(): until then the destination
// stays as it was, and a file destroyed before leaves nothing behind.
//
// The destination is what the name leads to: a link to a regular file, or to a name not there yet, is followed
// and the link kept; a name that leads to anything else (a folder, a device, a fifo, a loop of links) is refused
// and nothing is written. The bytes go to a nameless file (O_TMPFILE) where the file system has them, else to a
// hidden .NAME.XXXXXX beside the destination (NAME shortened where the whole would not fit the folder's longest
// name), which RemovePendingFilesForExit() takes away.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString& path, LinksAtName links = LinksAtName::Followed);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    FileFailure open();
    // Every byte at the offset, or a failure; nothing is buffered.
    FileFailure write(qint64 offset, const char* data, qint64 size);
    // What was written from the offset on, for an encoder that goes back over its own bytes; read gets how many
    // there were, fewer than size at the end.
    FileFailure read(qint64 offset, char* data, qint64 size, qint64& read);
    // The last check before the commit: the bytes reached the disk and the file has a name beside the destination.
    FileFailure finishWriting();
    // The file takes the destination's place; until the object goes, undo() puts back what was there (a file
    // replaced, on a file system that cannot exchange two names, stays replaced).
    FileFailure commit();
    void undo();

    // The destination with its links followed and its folder made absolute: two names of one file give one path.
    static QByteArray resolvedPath(const QString& path, FileFailure* failure = nullptr);
    // Why open() would refuse the name, from what it is now, without opening anything; none when it would not.
    static FileFailure refusal(const QString& path, LinksAtName links = LinksAtName::Followed);

private:
    enum class State { Closed, Writing, Finished, Committed, Failed };

    void removeTemporary();
    FileFailure fail(const FileFailure& failure);
    // What to say when asked for a step out of turn: the failure that ended the file, if any.
    FileFailure outOfTurn() const;

    QString path_;
    LinksAtName links_;
    QByteArray destination_;
    QByteArray temporary_; // the name beside the destination, once there is one
    bool destinationExisted_ = false;
    bool exchanged_ = false; // after commit(): the old file waits under temporary_
    int fd_ = -1;
    State state_ = State::Closed;
    FileFailure failure_;
};

// Takes away every temporary file of this process and lets no new one appear: for a process about to end at
// once, from any thread.
void RemovePendingFilesForExit();

// Tests: off, every temporary file has a name, as on a file system without O_TMPFILE.
void UseNamelessTemporaryFiles(bool use);
