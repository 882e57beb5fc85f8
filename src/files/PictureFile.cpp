#include "files/PictureFile.h"

#include "files/InputFile.h"
#include "files/PictureMetadata.h"
#include "files/PngEncoder.h"
#include "files/QuietLibraries.h"
#include "files/ReplacingFile.h"
#include "files/WebpEncoder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStringList>

#include <algorithm>
#include <new>

namespace {
// Every write asks for the stop first, so an encoder that is stopped fails at its next chunk of output; the
// first failure is kept, since the encoders tell their own words, if any, instead of the cause. TIFF's encoder
// goes back to write its directory, and its XMP is added after it: the device may be sought and read.
class PictureFileDevice : public QIODevice {
public:
    PictureFileDevice(ReplacingFile& file, const std::atomic<bool>* stop)
        : file_(file)
        , stop_(stop)
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }

    const FileFailure& failure() const { return failure_; }
    qint64 size() const override { return std::max(end_, pos()); }

protected:
    qint64 readData(char* data, qint64 length) override
    {
        qint64 read = 0;
        if (failure_.failed()) {
            return -1;
        }
        failure_ = file_.read(pos(), data, length, read);
        return failure_.failed() ? -1 : read;
    }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (failure_.failed()) {
            return -1;
        }
        if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
            failure_ = FileFailure::of(FileFailure::Cause::Stopped);
        } else {
            failure_ = file_.write(pos(), data, length);
        }
        if (failure_.failed()) {
            setErrorString(FailureText(failure_));
            return -1;
        }
        end_ = std::max(end_, pos() + length);
        return length;
    }

private:
    ReplacingFile& file_;
    const std::atomic<bool>* stop_;
    FileFailure failure_;
    qint64 end_ = 0;
};

struct FormatLimit {
    const char* format;
    QSize largest;
    bool squareOnly = false;
};

// What the writers keep of a larger picture is less than it: a smaller icon, a cut or a failure.
constexpr int IconSide = 256;
const FormatLimit FormatLimits[] = {
    {"ico", {IconSide, IconSide}}, {"cur", {IconSide, IconSide}},
    {"icns", {1024, 1024}, true},  {"webp", {WebpLargestSide, WebpLargestSide}},
    {"jpeg", {65535, 65535}},      {"jpg", {65535, 65535}},
};
}

#ifdef ICEBERG_SANITIZED
// Qt's PNG writer leaves through libpng's longjmp when a write fails, a full disk or a stop, and its row buffer
// is never freed; Qt's own code has no symbols to name it by, hence its library. Without this, LeakSanitizer would
// turn every stopped or failed PNG write of the sanitizer build into a report and a status of 1.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\n";
}

// Nor a table of the suppressions used, which would follow the program's one line of failure.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif

std::optional<QByteArray> PictureFormatFor(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty()) {
        return std::nullopt;
    }
    // Asking Qt loads every image plugin, about 10 ms: the formats that Qt Gui writes itself, and WebP, which is
    // encoded here, are known without it.
    static const QByteArray BuiltIn[] = {"png", "bmp", "ppm", "pgm", "pbm", "xbm", "xpm", "webp"};
    if (std::find(std::begin(BuiltIn), std::end(BuiltIn), suffix) != std::end(BuiltIn)) {
        return suffix;
    }
    if (QImageWriter::supportedImageFormats().contains(suffix)) {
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

FileFailure FormatHolds(const QByteArray& format, QSize size)
{
    for (const FormatLimit& limit : FormatLimits) {
        if (format != limit.format) {
            continue;
        }
        const bool holds = size.width() <= limit.largest.width() && size.height() <= limit.largest.height()
            && (!limit.squareOnly || (size.width() == size.height() && (size.width() & (size.width() - 1)) == 0));
        if (!holds) {
            const QString largest = QStringLiteral("%1 x %2").arg(limit.largest.width()).arg(limit.largest.height());
            return FileFailure::of(FileFailure::Cause::TooLargeForFormat,
                                   limit.squareOnly ? largest + QStringLiteral(", square") : largest);
        }
    }
    return {};
}

namespace {
FileFailure encodePicture(QIODevice& device, const QImage& picture, const QByteArray& format,
                          const TaskRunner* tasks)
{
    const auto* file = dynamic_cast<const PictureFileDevice*>(&device);
    const auto deviceFailure = [&device, file]() {
        if (file != nullptr && file->failure().failed()) {
            return file->failure();
        }
        return FileFailure::of(FileFailure::Cause::Encoder, device.errorString());
    };
    try {
        if (format == "webp") {
            // Qt's WebP writer holds three copies of the picture; this one none.
            const WebpResult result = WriteWebp(device, picture);
            if (result == WebpResult::Written) {
                return {};
            }
            return result == WebpResult::OutOfMemory ? FileFailure::of(FileFailure::Cause::OutOfMemory)
                                                     : deviceFailure();
        }
        if (format == "png") {
            // Qt's writer tries every filter on every row, a third of a scene's cost, and packs on one core.
            PngSettings settings;
            settings.tasks = tasks;
            const PngResult result = WritePng(device, picture, settings);
            if (result == PngResult::Written) {
                return {};
            }
            if (result != PngResult::Unsupported) {
                return result == PngResult::OutOfMemory ? FileFailure::of(FileFailure::Cause::OutOfMemory)
                                                        : deviceFailure();
            }
        }
        QImageWriter writer(&device, format);
        if (format == "png") {
            // For PNG the quality is the compression: 80 is zlib's fastest level.
            writer.setQuality(80);
        }
        if (writer.write(picture)) {
            return {};
        }
        // The device knows best why its bytes did not arrive; the writer why it made none.
        if (file != nullptr && file->failure().failed()) {
            return file->failure();
        }
        return FileFailure::of(FileFailure::Cause::Encoder, writer.errorString());
    } catch (const std::bad_alloc&) {
        return FileFailure::of(FileFailure::Cause::OutOfMemory);
    }
}
}

FileFailure WritePicture(QIODevice& device, const QImage& picture, const QByteArray& format, const TaskRunner* tasks)
{
    if (const FileFailure failure = FormatHolds(format, picture.size()); failure.failed()) {
        return failure;
    }
    if (!PictureTextNeedsXmp(picture, format)) {
        return encodePicture(device, picture, format, tasks);
    }
    const auto* file = dynamic_cast<const PictureFileDevice*>(&device);
    const auto failureOf = [&device, file](const QString& reason) {
        return file != nullptr && file->failure().failed() ? file->failure()
                                                           : FileFailure::of(FileFailure::Cause::Encoder, reason);
    };
    if ((format == "tif" || format == "tiff") && device.isReadable() && !device.isSequential()) {
        // An uncompressed TIFF is as large as the picture: its XMP is added where it was written.
        if (const FileFailure failure = encodePicture(device, picture, format, tasks); failure.failed()) {
            return failure;
        }
        const FileFailure failure = AddTiffXmp(device, picture);
        return failure.failed() && file != nullptr && file->failure().failed() ? file->failure() : failure;
    }
    // The writer of this format drops the picture's texts: they are added as XMP to the encoded bytes in memory,
    // which are far fewer than the picture's.
    QByteArray encoded;
    QBuffer memory(&encoded);
    memory.open(QIODevice::WriteOnly);
    if (const FileFailure failure = encodePicture(memory, picture, format, tasks); failure.failed()) {
        return failure;
    }
    if (const FileFailure failure = AddPictureXmp(encoded, picture); failure.failed()) {
        return failure;
    }
    if (device.write(encoded) != encoded.size()) {
        return failureOf(device.errorString());
    }
    return {};
}

PendingPictureFile::PendingPictureFile(const QString& path, const std::atomic<bool>* stop, LinksAtName links)
    : file_(std::make_unique<ReplacingFile>(path, links))
    , stop_(stop)
{
}

PendingPictureFile::~PendingPictureFile() = default;

FileFailure PendingPictureFile::open()
{
    opened_ = true;
    return file_->open();
}

FileFailure PendingPictureFile::write(const QImage& picture, const QByteArray& format, const TaskRunner* tasks)
{
    if (const FileFailure failure = FormatHolds(format, picture.size()); failure.failed()) {
        return failure;
    }
    if (!opened_) {
        if (const FileFailure failure = open(); failure.failed()) {
            return failure;
        }
    }
    PictureFileDevice device(*file_, stop_);
    if (const FileFailure failure = WritePicture(device, picture, format, tasks); failure.failed()) {
        return failure;
    }
    // Some encoders do not look at what their writes give.
    if (device.failure().failed()) {
        return device.failure();
    }
    if (stop_ != nullptr && stop_->load()) {
        return FileFailure::of(FileFailure::Cause::Stopped);
    }
    return file_->finishWriting();
}

FileFailure PendingPictureFile::commit()
{
    return file_->commit();
}

void PendingPictureFile::undo()
{
    file_->undo();
}

FileFailure SavePictureFile(const QString& path, const QImage& picture, const QByteArray& format,
                            const std::atomic<bool>* stop, LinksAtName links, const TaskRunner* tasks)
{
    PendingPictureFile file(path, stop, links);
    const FileFailure failure = file.write(picture, format, tasks);
    return failure.failed() ? failure : file.commit();
}

QImage ReadPictureFile(const QString& path, const QByteArray& format, QString& problem)
{
    InputFile file(path);
    if (const FileFailure failure = file.open(); failure.failed()) {
        problem = FailureText(failure);
        return QImage();
    }
    const QuietLibraries quiet;
    QImageReader reader(&file.device(), format);
    QImage picture = reader.read();
    problem = picture.isNull() ? reader.errorString() : QString();
    return picture;
}
