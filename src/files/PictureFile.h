#pragma once

#include "files/FileFailure.h"
#include "files/ReplacingFile.h"
#include "surface/TaskRunner.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// The one rule for picture files, shared by iceberg-render and the window: the suffix chooses the format, and a
// file is written beside its destination and takes its place only when it is complete.

// The format that QImageWriter writes for the suffix of path, in lower case, or nothing.
std::optional<QByteArray> PictureFormatFor(const QString& path);

// The formats that can be written, as "bmp, jpeg, jpg, png, ...".
QString WritablePictureFormats();

// A failure when the format cannot hold a picture of the size (an icon holds 256 x 256 at most), else none.
FileFailure FormatHolds(const QByteArray& format, QSize size);

// Writes picture to an open device: the one place where pictures are encoded. A PNG's strips are packed as tasks of
// tasks, when given, else on the calling thread.
FileFailure WritePicture(QIODevice& device, const QImage& picture, const QByteArray& format,
                         const TaskRunner* tasks = nullptr);

// A picture file that replaces its destination only on commit(); destroyed before, it leaves nothing behind.
// A write stops with a failure soon after stop is set.
class PendingPictureFile {
public:
    explicit PendingPictureFile(const QString& path, const std::atomic<bool>* stop = nullptr,
                                LinksAtName links = LinksAtName::Followed);
    ~PendingPictureFile();
    PendingPictureFile(const PendingPictureFile&) = delete;
    PendingPictureFile& operator=(const PendingPictureFile&) = delete;

    // Makes the file beside its destination: a name that cannot be written fails here, before any picture.
    FileFailure open();
    // The whole file, down to the disk: after it, only the commit is left. Opens the file if open() was not called.
    FileFailure write(const QImage& picture, const QByteArray& format, const TaskRunner* tasks = nullptr);
    FileFailure commit();
    // After a commit, while the object lives: the destination as it was before.
    void undo();

private:
    std::unique_ptr<ReplacingFile> file_;
    const std::atomic<bool>* stop_;
    bool opened_ = false;
};

// The picture of a regular file in format (InputFile.h); null with the reason in problem when it does not read.
QImage ReadPictureFile(const QString& path, const QByteArray& format, QString& problem);

// write() and commit() at once.
FileFailure SavePictureFile(const QString& path, const QImage& picture, const QByteArray& format,
                            const std::atomic<bool>* stop = nullptr, LinksAtName links = LinksAtName::Followed,
                            const TaskRunner* tasks = nullptr);
