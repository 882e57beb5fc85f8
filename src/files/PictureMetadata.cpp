/*
 * Carries a picture's texts as XMP for WebP and TIFF, and reads the description back from picture
 * files. Reading lets QImageReader name the format; for WebP and TIFF the packet is then found
 * here by walking the file, held to limits of size and marks, and only then given to the XMP
 * module. Writing goes through the same module, which either changes encoded bytes in memory or
 * makes a bare packet that is added to a TIFF on its device. The module is loaded at the first
 * call that needs it and kept for the process.
 */
#include "files/PictureMetadata.h"

#include "program/ProgramModule.h"
#include "files/InputFile.h"
#include "files/QuietLibraries.h"
#include "files/XmpModule.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QtEndian>

#include <optional>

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

// Either all three functions are set or none is, so a caller need test only the one it calls; when
// none is, error says why.
struct LoadedXmpModule {
    AddPictureXmpFunction* add = nullptr;
    PictureXmpPacketFunction* packet = nullptr;
    ReadPictureXmpFunction* read = nullptr;
    QString error;
};

const LoadedXmpModule& xmpModule()
{
    // A static local is initialized once, even when threads meet here. A failed load is kept too:
    // later calls get the same error without another try.
    static const LoadedXmpModule loaded = [] {
        LoadedXmpModule module;
        void* handle = LoadProgramModule(QStringLiteral(ICEBERG_XMP_MODULE_NAME), module.error);
        if (handle != nullptr) {
            module.add = reinterpret_cast<AddPictureXmpFunction*>(
                ProgramModuleFunction(handle, AddPictureXmpSymbol, module.error));
            module.packet = reinterpret_cast<PictureXmpPacketFunction*>(
                ProgramModuleFunction(handle, PictureXmpPacketSymbol, module.error));
            module.read = reinterpret_cast<ReadPictureXmpFunction*>(
                ProgramModuleFunction(handle, ReadPictureXmpSymbol, module.error));
        }
        // A module that lacks one function counts as not loaded at all.
        if (module.add == nullptr || module.packet == nullptr || module.read == nullptr) {
            module.add = nullptr;
            module.packet = nullptr;
            module.read = nullptr;
            module.error
                = QCoreApplication::translate("PictureMetadata", "cannot load the XMP writer: %1").arg(module.error);
        }
        return module;
    }();
    return loaded;
}

constexpr quint16 XmlPacketTag = 700;

// A TIFF's byte order and where its first directory is.
struct TiffHeader {
    bool little;
    quint32 directory;

    quint16 number16(const char* bytes) const
    {
        return little ? qFromLittleEndian<quint16>(bytes) : qFromBigEndian<quint16>(bytes);
    }
    quint32 number32(const char* bytes) const
    {
        return little ? qFromLittleEndian<quint32>(bytes) : qFromBigEndian<quint32>(bytes);
    }
    void put16(char* bytes, quint16 value) const
    {
        little ? qToLittleEndian(value, bytes) : qToBigEndian(value, bytes);
    }
    void put32(char* bytes, quint32 value) const
    {
        little ? qToLittleEndian(value, bytes) : qToBigEndian(value, bytes);
    }
};

// Reads the first eight bytes: the order mark, the number 42 and the offset of the first
// directory. 49 49 2A 00 08 00 00 00 is little-endian with its directory at 8. Nothing is returned
// for a short or different header; the offset itself is not checked against the file's size.
std::optional<TiffHeader> tiffHeader(QIODevice& device)
{
    if (!device.seek(0)) {
        return std::nullopt;
    }
    const QByteArray header = device.read(8);
    if (header.size() != 8 || !(header.startsWith("II") || header.startsWith("MM"))) {
        return std::nullopt;
    }
    // The byte order must be known before any number can be read, so the offset is filled in
    // afterwards.
    const TiffHeader tiff{header.startsWith("II"), 0};
    constexpr quint16 Classic = 42; // BigTIFF's offsets are of 8 bytes
    if (tiff.number16(header.constData() + 2) != Classic) {
        return std::nullopt;
    }
    return TiffHeader{tiff.little, tiff.number32(header.constData() + 4)};
}

// How a picture of the formats whose texts are XMP keeps its packet: a WebP in its "XMP " chunk, a TIFF in the
// XMLPacket tag of its first directory. Empty when there is none; cut set when the chunks end before the file says.
QByteArray xmpPacket(QIODevice& device, const QByteArray& format, bool& cut)
{
    cut = false;
    // Gives an empty array when the place cannot be reached, and fewer bytes than asked when the
    // file ends first; callers check the size where it matters.
    const auto readAt = [&device](qint64 at, qint64 length) {
        return at >= 0 && device.seek(at) ? device.read(length) : QByteArray();
    };
    if (format == "webp") {
        // The first chunk follows "RIFF", the four-byte size and "WEBP".
        qint64 at = 12;
        // No bytes at all means the chunks ended where they should; one to seven bytes are a
        // header cut short.
        for (QByteArray header = readAt(at, 8); !header.isEmpty(); header = readAt(at, 8)) {
            const quint32 length = header.size() == 8 ? qFromLittleEndian<quint32>(header.constData() + 4) : 0;
            // The sum is made in 64 bits, so a length near 4 GiB cannot wrap round and pass for
            // one that fits.
            if (header.size() != 8 || at + 8 + qint64(length) > device.size()) {
                cut = true;
                return QByteArray();
            }
            if (header.startsWith("XMP ")) {
                // One byte past the limit is enough for xmpTooLarge to refuse the packet, without
                // reading whatever length the file claims.
                return readAt(at + 8, length <= MaxXmpPacketBytes ? length : MaxXmpPacketBytes + 1);
            }
            // A chunk of odd length is followed by a padding byte: length 5 moves on by 8 + 5 + 1
            // = 14.
            at += 8 + qint64(length) + (length & 1);
        }
        return QByteArray();
    }
    // From here on damage reads as no packet or as a shorter one; cut is set for WebP alone.
    const std::optional<TiffHeader> header = tiffHeader(device);
    if (!header) {
        return QByteArray();
    }
    const qint64 directory = header->directory;
    const QByteArray count = readAt(directory, 2);
    if (count.size() != 2) {
        return QByteArray();
    }
    // The count has 16 bits, so this reads at most 65535 * 12 bytes, whatever the file says.
    const QByteArray entries = readAt(directory + 2, qint64(header->number16(count.constData())) * 12);
    for (qsizetype entry = 0; entry + 12 <= entries.size(); entry += 12) {
        const char* fields = entries.constData() + entry;
        if (header->number16(fields) != XmlPacketTag) {
            continue;
        }
        const quint32 length = header->number32(fields + 4);
        // A value of up to four bytes stands in the entry itself, where a longer one has its
        // offset.
        if (length <= 4) {
            return QByteArray(fields + 8, length);
        }
        return readAt(header->number32(fields + 8), length <= MaxXmpPacketBytes ? length : MaxXmpPacketBytes + 1);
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
    // The count may exceed the number of properties, since closing tags and any '=' in the text
    // count too: <a b="1">x</a> has 3 marks.
    if (marks > MaxXmpMarks) {
        return QCoreApplication::translate("PictureMetadata", "its XMP holds more than %1 tags and attributes")
            .arg(MaxXmpMarks);
    }
    return QString();
}
}

// True only when a text would otherwise be lost and XMP can hold it. A format that neither keeps
// texts nor takes XMP gives false, and its texts are dropped without a failure.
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

// Appends the packet and a new copy of the first directory to the end of the device, then points
// the header at that copy. The pixels stay where they are, and the old directory remains as bytes
// nothing refers to. The device must be readable, writable and seekable, and hold a finished TIFF.
FileFailure AddTiffXmp(QIODevice& device, const QImage& picture)
{
    const LoadedXmpModule& module = xmpModule();
    if (module.packet == nullptr) {
        return FileFailure::of(FileFailure::Cause::Encoder, module.error);
    }
    QByteArray packet;
    FileFailure failure;
    module.packet(picture, packet, failure);
    if (failure.failed()) {
        return failure;
    }
    const FileFailure unreadable
        = FileFailure::of(FileFailure::Cause::Encoder, QStringLiteral("the TIFF encoder's directory does not read back"));
    const std::optional<TiffHeader> tiff = tiffHeader(device);
    if (!tiff || !device.seek(tiff->directory)) {
        return unreadable;
    }
    const QByteArray count = device.read(2);
    if (count.size() != 2) {
        return unreadable;
    }
    const int entryCount = tiff->number16(count.constData());
    // The entries and, after them, the four-byte offset of the next directory.
    const QByteArray old = device.read(qint64(entryCount) * 12 + 4);
    if (old.size() != qint64(entryCount) * 12 + 4) {
        return unreadable;
    }
    // Offsets in a TIFF fall on even bytes.
    const qint64 end = device.size();
    const qint64 packetAt = end + (end & 1);
    // With 1001 bytes written and a packet of 301, the packet goes to 1002 and the directory to
    // 1304.
    const qint64 directoryAt = packetAt + packet.size() + (packet.size() & 1);
    // Offsets have 32 bits. The bound allows for the count, one entry more than before and the
    // next directory's offset.
    if (directoryAt + 2 + (qint64(entryCount) + 1) * 12 + 4 > qint64(0xffffffffu)) {
        return FileFailure::of(FileFailure::Cause::Encoder, QStringLiteral("the TIFF is too large for its XMP"));
    }
    char entry[12];
    tiff->put16(entry, XmlPacketTag);
    tiff->put16(entry + 2, 1); // bytes
    tiff->put32(entry + 4, quint32(packet.size()));
    tiff->put32(entry + 8, quint32(packetAt));
    // The entries stay sorted by their tags; one of XMP already there gives way.
    QByteArray entries;
    bool placed = false;
    for (int index = 0; index < entryCount; ++index) {
        const char* fields = old.constData() + qsizetype(index) * 12;
        const quint16 tag = tiff->number16(fields);
        // The new entry goes before the first tag of 700 or more: 339, 34665 becomes 339, 700,
        // 34665.
        if (!placed && tag >= XmlPacketTag) {
            entries.append(entry, 12);
            placed = true;
        }
        if (tag != XmlPacketTag) {
            entries.append(fields, 12);
        }
    }
    if (!placed) {
        entries.append(entry, 12);
    }
    char number[4];
    // The tail is built to start at end, so its padding must match packetAt and directoryAt
    // exactly.
    QByteArray tail(packetAt - end, '\0');
    tail += packet;
    tail += QByteArray(directoryAt - packetAt - packet.size(), '\0');
    tiff->put16(number, quint16(entries.size() / 12));
    tail.append(number, 2);
    tail += entries;
    // Without this offset, any further pages of the file would be cut off from the first.
    tail += old.right(4); // the next directory, if any
    tiff->put32(number, quint32(directoryAt));
    // The header's offset at byte 4 is changed last: if the tail fails to arrive, the header still
    // points at the old directory.
    const bool written = device.seek(end) && device.write(tail) == tail.size() && device.seek(4)
        && device.write(number, 4) == 4;
    return written ? FileFailure() : FileFailure::of(FileFailure::Cause::Encoder, device.errorString());
}

// An empty problem with an empty text means the picture reads but carries no description. Limits
// are checked before the module is asked for, so an oversized packet is refused without loading
// it.
PictureDescription ReadPictureDescription(QIODevice& device)
{
    const QuietLibraries quiet;
    QImageReader reader(&device);
    if (!reader.canRead()) {
        return {QString(), reader.errorString(), {}, PictureProblem::NotAPicture, int(reader.error())};
    }
    const QByteArray format = reader.format();
    // For the other formats the reader has the texts itself, and a missing one comes back empty.
    if (!xmpWritable(format)) {
        return {reader.text(PictureDescriptionKey), QString(), {}};
    }
    bool cut = false;
    // The walk seeks to absolute places, so it does not matter where the reader left the device;
    // the reader is not used after this.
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
        // The size is tested first, as in xmpTooLarge, so that kind and problem agree for a packet
        // that breaks both limits.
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
        // The kind stays None here: a file that did not open is told by failure and problem.
        return {QString(), FailureText(failure), failure};
    }
    return ReadPictureDescription(file.device());
}
