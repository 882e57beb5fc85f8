#include "surface/PictureFile.h"

#include "surface/PictureMetadata.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QStringList>

namespace {
// Every write asks for the stop first, so an encoder that is stopped fails at its next chunk of output.
class StoppableSaveFile : public QSaveFile {
public:
    StoppableSaveFile(const QString& path, const std::atomic<bool>* stop)
        : QSaveFile(path)
        , stop_(stop)
    {
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
            setErrorString(QStringLiteral("stopped"));
            return -1;
        }
        return QSaveFile::writeData(data, length);
    }

private:
    const std::atomic<bool>* stop_;
};
}

std::optional<QByteArray> PictureFormatFor(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix)) {
        return suffix;
    }
    return std::nullopt;
}

QString WritablePictureFormats()
{
    QStringList names;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        names.append(QString::fromLatin1(format));
    }
    return names.join(QLatin1String(", "));
}

namespace {
QString encodePicture(QIODevice& device, const QImage& picture, const QByteArray& format);
}

QString WritePicture(QIODevice& device, const QImage& picture, const QByteArray& format)
{
    if (!PictureTextNeedsXmp(picture, format)) {
        return encodePicture(device, picture, format);
    }
    // The writer of this format drops the picture's texts: they are added as XMP to the bytes in memory.
    QByteArray encoded;
    QBuffer memory(&encoded);
    memory.open(QIODevice::WriteOnly);
    QString reason = encodePicture(memory, picture, format);
    reason = reason.isEmpty() ? AddPictureXmp(encoded, picture) : reason;
    return reason.isEmpty() && device.write(encoded) != encoded.size() ? device.errorString() : reason;
}

namespace {
QString encodePicture(QIODevice& device, const QImage& picture, const QByteArray& format)
{
    QImageWriter writer(&device, format);
    if (format == "png") {
        // For PNG the quality is the compression: 80 is zlib's fastest level, 2.5 times faster than the default on
        // a poster for a tenth more bytes.
        writer.setQuality(80);
    }
    if (writer.write(picture)) {
        return QString();
    }
    // The device knows best why its bytes did not arrive; the writer why it made none.
    const auto* file = qobject_cast<QFileDevice*>(&device);
    return file != nullptr && file->error() != QFileDevice::NoError ? file->errorString() : writer.errorString();
}
}

PendingPictureFile::PendingPictureFile(const QString& path, const std::atomic<bool>* stop)
    : file_(std::make_unique<StoppableSaveFile>(path, stop))
{
}

PendingPictureFile::~PendingPictureFile() = default;

QString PendingPictureFile::write(const QImage& picture, const QByteArray& format)
{
    if (!file_->open(QIODevice::WriteOnly)) {
        return file_->errorString();
    }
    return WritePicture(*file_, picture, format);
}

QString PendingPictureFile::commit()
{
    return file_->commit() ? QString() : file_->errorString();
}

QString SavePictureFile(const QString& path, const QImage& picture, const QByteArray& format,
                        const std::atomic<bool>* stop)
{
    PendingPictureFile file(path, stop);
    QString reason = file.write(picture, format);
    return reason.isEmpty() ? file.commit() : reason;
}
