#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSaveFile>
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

// Writes picture to an open device; the reason on failure, empty on success.
QString WritePicture(QIODevice& device, const QImage& picture, const QByteArray& format);

// A picture file that replaces its destination only on commit(); destroyed before, it leaves nothing behind.
// A write stops with a failure soon after stop is set.
class PendingPictureFile {
public:
    explicit PendingPictureFile(const QString& path, const std::atomic<bool>* stop = nullptr);
    ~PendingPictureFile();
    PendingPictureFile(const PendingPictureFile&) = delete;
    PendingPictureFile& operator=(const PendingPictureFile&) = delete;

    // The reason on failure, empty on success.
    QString write(const QImage& picture, const QByteArray& format);
    QString commit();

private:
    std::unique_ptr<QSaveFile> file_;
};

// write() and commit() at once.
QString SavePictureFile(const QString& path, const QImage& picture, const QByteArray& format,
                        const std::atomic<bool>* stop = nullptr);
