#include "files/PictureMetadata.h"

#include "program/ProgramModule.h"
#include "files/InputFile.h"
#include "files/XmpModule.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QtEndian>

#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Qt's PNG and JPEG writers keep every text of the picture; the others are given theirs through Exiv2.
bool qtKeepsText(const QByteArray& format)
{
    return format == "png" || format == "jpg" || format == "jpeg";
}

bool xmpWritable(const QByteArray& format)
{
    return format == "webp" || format == "tif" || format == "tiff";
}

struct LoadedXmpModule {
    AddPictureXmpFunction* add = nullptr;
    ReadPictureXmpFunction* read = nullptr;
    QString error;
};

const LoadedXmpModule& xmpModule()
{
    static const LoadedXmpModule loaded = [] {
        LoadedXmpModule module;
        void* handle = LoadProgramModule(QStringLiteral(ICEBERG_XMP_MODULE_NAME), module.error);
        if (handle != nullptr) {
            module.add = reinterpret_cast<AddPictureXmpFunction*>(
                ProgramModuleFunction(handle, AddPictureXmpSymbol, module.error));
            module.read = reinterpret_cast<ReadPictureXmpFunction*>(
                ProgramModuleFunction(handle, ReadPictureXmpSymbol, module.error));
        }
        if (module.add == nullptr || module.read == nullptr) {
            module.add = nullptr;
            module.read = nullptr;
            module.error
                = QCoreApplication::translate("PictureMetadata", "cannot load the XMP writer: %1").arg(module.error);
        }
        return module;
    }();
    return loaded;
}

// How a picture of the formats whose texts are XMP keeps its packet: a WebP in its "XMP " chunk, a TIFF in the
// XMLPacket tag of its first directory. Empty when there is none; cut set when the chunks end before the file says.
QByteArray xmpPacket(QIODevice& device, const QByteArray& format, bool& cut)
{
    cut = false;
    const auto readAt = [&device](qint64 at, qint64 length) {
        return at >= 0 && device.seek(at) ? device.read(length) : QByteArray();
    };
    if (format == "webp") {
        qint64 at = 12;
        for (QByteArray header = readAt(at, 8); !header.isEmpty(); header = readAt(at, 8)) {
            const quint32 length = header.size() == 8 ? qFromLittleEndian<quint32>(header.constData() + 4) : 0;
            if (header.size() != 8 || at + 8 + qint64(length) > device.size()) {
                cut = true;
                return QByteArray();
            }
            if (header.startsWith("XMP ")) {
                return readAt(at + 8, length <= MaxXmpPacketBytes ? length : MaxXmpPacketBytes + 1);
            }
            at += 8 + qint64(length) + (length & 1);
        }
        return QByteArray();
    }
    const QByteArray header = readAt(0, 8);
    if (header.size() != 8 || !(header.startsWith("II") || header.startsWith("MM"))) {
        return QByteArray();
    }
    const bool little = header.startsWith("II");
    const auto number16 = [little](const char* bytes) {
        return little ? qFromLittleEndian<quint16>(bytes) : qFromBigEndian<quint16>(bytes);
    };
    const auto number32 = [little](const char* bytes) {
        return little ? qFromLittleEndian<quint32>(bytes) : qFromBigEndian<quint32>(bytes);
    };
    const qint64 directory = number32(header.constData() + 4);
    const QByteArray count = readAt(directory, 2);
    if (count.size() != 2) {
        return QByteArray();
    }
    const QByteArray entries = readAt(directory + 2, qint64(number16(count.constData())) * 12);
    constexpr quint16 XmlPacketTag = 700;
    for (qsizetype entry = 0; entry + 12 <= entries.size(); entry += 12) {
        const char* fields = entries.constData() + entry;
        if (number16(fields) != XmlPacketTag) {
            continue;
        }
        const quint32 length = number32(fields + 4);
        if (length <= 4) {
            return QByteArray(fields + 8, length);
        }
        return readAt(number32(fields + 8), length <= MaxXmpPacketBytes ? length : MaxXmpPacketBytes + 1);
    }
    return QByteArray();
}

// Why Exiv2 is not given the packet, or empty: its cost grows with the square of the properties.
QString xmpTooLarge(const QByteArray& packet)
{
    if (packet.size() > MaxXmpPacketBytes) {
        return QCoreApplication::translate("PictureMetadata", "its XMP is larger than %1 KiB")
            .arg(MaxXmpPacketBytes / 1024);
    }
    // Every property is an element, opened and closed, or an attribute: counting their marks costs one pass.
    const qsizetype marks = packet.count('<') + packet.count('=');
    if (marks > MaxXmpMarks) {
        return QCoreApplication::translate("PictureMetadata", "its XMP holds more than %1 tags and attributes")
            .arg(MaxXmpMarks);
    }
    return QString();
}
}

namespace {
std::mutex quietLock;
int quietDepth = 0;
QtMessageHandler otherHandler = nullptr;
int standardError = -1;

void ignore(QtMsgType, const QMessageLogContext&, const QString&) { }
}

QuietPictureReaders::QuietPictureReaders()
{
    const std::lock_guard guard(quietLock);
    if (quietDepth++ > 0) {
        return;
    }
    otherHandler = qInstallMessageHandler(ignore);
    std::fflush(stderr);
    standardError = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
}

QuietPictureReaders::~QuietPictureReaders()
{
    const std::lock_guard guard(quietLock);
    if (--quietDepth > 0) {
        return;
    }
    std::fflush(stderr);
    if (standardError >= 0) {
        ::dup2(standardError, STDERR_FILENO);
        ::close(standardError);
        standardError = -1;
    }
    qInstallMessageHandler(otherHandler);
}

bool PictureTextNeedsXmp(const QImage& picture, const QByteArray& format)
{
    return !qtKeepsText(format) && xmpWritable(format)
        && !(picture.text(PictureDescriptionKey).isEmpty() && picture.text(PictureSoftwareKey).isEmpty());
}

FileFailure AddPictureXmp(QByteArray& encoded, const QImage& picture)
{
    const LoadedXmpModule& module = xmpModule();
    if (module.add == nullptr) {
        return FileFailure::of(FileFailure::Cause::Encoder, module.error);
    }
    FileFailure failure;
    module.add(encoded, picture, failure);
    return failure;
}

PictureDescription ReadPictureDescription(QIODevice& device)
{
    const QuietPictureReaders quiet;
    QImageReader reader(&device);
    if (!reader.canRead()) {
        return {QString(), reader.errorString(), {}, PictureProblem::NotAPicture, int(reader.error())};
    }
    const QByteArray format = reader.format();
    if (!xmpWritable(format)) {
        return {reader.text(PictureDescriptionKey), QString(), {}};
    }
    bool cut = false;
    const QByteArray packet = xmpPacket(device, format, cut);
    if (cut) {
        return {QString(),
                QCoreApplication::translate("PictureMetadata", "the file ends inside a chunk of the picture"),
                {},
                PictureProblem::CutShort};
    }
    if (packet.isEmpty()) {
        return {};
    }
    if (const QString problem = xmpTooLarge(packet); !problem.isEmpty()) {
        return {QString(),
                problem,
                {},
                packet.size() > MaxXmpPacketBytes ? PictureProblem::XmpTooLarge : PictureProblem::XmpTooManyMarks};
    }
    const LoadedXmpModule& module = xmpModule();
    if (module.read == nullptr) {
        return {QString(), module.error, {}, PictureProblem::NoXmpModule};
    }
    PictureDescription description;
    module.read(packet, description);
    if (description.kind == PictureProblem::Metadata && MetadataFault(description.code) != MetadataFault::Other) {
        // The module tells Exiv2's words; each program tells the kind in its own.
        description.problem
            = FailureText(FileFailure{FileFailure::Cause::Metadata, description.code, description.problem});
    }
    return description;
}

PictureDescription ReadPictureDescription(const QString& path)
{
    InputFile file(path);
    if (const FileFailure failure = file.open(); failure.failed()) {
        return {QString(), FailureText(failure), failure};
    }
    return ReadPictureDescription(file.device());
}
