/*
 * Carries a picture's description and software into XMP, either as a packet of its own or inside
 * an already encoded image held in memory, and takes the description back out of a packet. The
 * exported functions at the end forward to helpers that do their Exiv2 work inside metadataWork,
 * which holds one process-wide lock and turns exceptions into a FileFailure. Results go back
 * through reference parameters, and the two writing helpers set theirs only once everything has
 * succeeded.
 */
#include "files/XmpModule.h"

#include <exiv2/exiv2.hpp>

#include <exception>
#include <new>
#include <mutex>
#include <string>

namespace {
// Exiv2's XMP toolkit is not safe from several threads at once, and a poster writes beside the window.
std::mutex& exiv2Lock()
{
    static std::mutex lock;
    static std::once_flag once;
    // Initialization is done before the caller can take the lock, since the lock is reached only
    // through this function; threads that arrive during the first call wait in call_once until it
    // ends.
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        // Its warnings about odd files would land on the terminal of the window or the renderer.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
    return lock;
}

// Folds Exiv2's many codes into the few kinds that MetadataFault knows. The code arrives as a
// number and is cast back so that the cases can be named; one not listed here counts as Other.
MetadataFault faultOf(const Exiv2::AnyError& error)
{
    switch (static_cast<Exiv2::ErrorCode>(error.code())) {
    case Exiv2::kerCorruptedMetadata:
    case Exiv2::kerOffsetOutOfRange:
    case Exiv2::kerArithmeticOverflow:
    case Exiv2::kerTiffDirectoryTooLarge:
    case Exiv2::kerTooManyTiffDirectoryEntries:
    case Exiv2::kerInvalidTypeValue:
        return MetadataFault::Corrupted;
    case Exiv2::kerMallocFailed:
    case Exiv2::kerInvalidMalloc:
        return MetadataFault::OutOfMemory;
    case Exiv2::kerXMPToolkitError:
    case Exiv2::kerInvalidXMP:
    case Exiv2::kerInvalidXmpText:
    case Exiv2::kerDecodeLangAltPropertyFailed:
    case Exiv2::kerDecodeLangAltQualifierFailed:
    case Exiv2::kerEncodeLangAltPropertyFailed:
    case Exiv2::kerPropertyNameIdentificationFailed:
    case Exiv2::kerSchemaNamespaceNotRegistered:
    case Exiv2::kerNoNamespaceForPrefix:
    case Exiv2::kerNoNamespaceInfoForXmpPrefix:
    case Exiv2::kerNoPrefixForNamespace:
    case Exiv2::kerAliasesNotSupported:
    case Exiv2::kerUnhandledXmpdatum:
    case Exiv2::kerUnhandledXmpNode:
    case Exiv2::kerInvalidKeyXmpValue:
    case Exiv2::kerInvalidLangAltValue:
        return MetadataFault::InvalidXmp;
    case Exiv2::kerNotAnImage:
    case Exiv2::kerMemoryContainsUnknownImageType:
    case Exiv2::kerUnsupportedImageType:
    case Exiv2::kerFailedToReadImageData:
    case Exiv2::kerInputDataReadFailed:
    case Exiv2::kerNoImageInInputData:
        return MetadataFault::UnknownImage;
    case Exiv2::kerImageWriteFailed:
    case Exiv2::kerWritingImageFormatUnsupported:
    case Exiv2::kerTooLargeJpegSegment:
        return MetadataFault::WriteFailed;
    default:
        return MetadataFault::Other;
    }
}

// The length is passed along, so a text with a NUL character inside is not cut there.
std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Prefers the "x-default" text, then the first in the map's own order: a description given only as
// "it-IT" yields that text. A missing property or an empty set of alternatives yields a null
// string.
QString xmpDescription(const Exiv2::XmpData& xmp)
{
    const auto datum = xmp.findKey(Exiv2::XmpKey("Xmp.dc.description"));
    if (datum == xmp.end()) {
        return QString();
    }
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&datum->value())) {
        const auto chosen = alternatives->value_.find("x-default");
        if (chosen != alternatives->value_.end()) {
            return QString::fromStdString(chosen->second);
        }
        return alternatives->value_.empty() ? QString() : QString::fromStdString(alternatives->value_.begin()->second);
    }
    // A structure in its place describes nothing: Exiv2 gives its kind as its text ("type=\"Struct\"").
    const auto* value = dynamic_cast<const Exiv2::XmpValue*>(&datum->value());
    // Only a plain value gets through: the cast gives null for a value of another class, and a
    // list or a structure is turned away by its kind.
    if (value == nullptr || value->xmpStruct() != Exiv2::XmpValue::xsNone
        || value->xmpArrayType() != Exiv2::XmpValue::xaNone) {
        return QString();
    }
    return QString::fromStdString(datum->toString());
}

// The fault travels as a plain int beside the cause. The words are copied into a QString because
// what() points into an exception that is gone after its catch block.
FileFailure metadataFailure(MetadataFault fault, const char* words)
{
    return {FileFailure::Cause::Metadata, int(fault), QString::fromLocal8Bit(words)};
}

// Called with the lock held.
void addPictureTexts(Exiv2::XmpData& xmp, const QImage& picture)
{
    if (const QString description = picture.text(PictureDescriptionKey); !description.isEmpty()) {
        Exiv2::LangAltValue value;
        // This is the entry that xmpDescription looks for first, so a description written here is
        // read back unchanged.
        value.value_["x-default"] = utf8(description);
        xmp.add(Exiv2::XmpKey("Xmp.dc.description"), &value);
    }
    if (const QString software = picture.text(PictureSoftwareKey); !software.isEmpty()) {
        xmp["Xmp.xmp.CreatorTool"] = utf8(software);
    }
}

// Runs work with Exiv2 to itself; what Exiv2 or the library below it throws is a metadata failure of its kind.
template <typename Work>
FileFailure metadataWork(Work work)
{
    // Taken outside the try block, so the lock is still held while a handler copies the error's
    // words. The mutex is not recursive: work must not call metadataWork again.
    const std::lock_guard<std::mutex> guard(exiv2Lock());
    try {
        // The handlers run from special to general; with std::exception first, every failure would
        // be reported as Other.
        return work();
    } catch (const Exiv2::AnyError& error) {
        return metadataFailure(faultOf(error), error.what());
    } catch (const std::bad_alloc& error) {
        return metadataFailure(MetadataFault::OutOfMemory, error.what());
    } catch (const std::exception& error) {
        return metadataFailure(MetadataFault::Other, error.what());
    }
}

FileFailure pictureXmpPacket(const QImage& picture, QByteArray& packet)
{
    return metadataWork([&]() -> FileFailure {
        Exiv2::XmpData xmp;
        addPictureTexts(xmp, picture);
        std::string text;
        // The encoder can also report failure by its return value, without throwing, so that is
        // turned into a failure here.
        if (Exiv2::XmpParser::encode(text, xmp) != 0) {
            return metadataFailure(MetadataFault::InvalidXmp, "the picture's texts do not encode as XMP");
        }
        packet = QByteArray(text.data(), qsizetype(text.size()));
        return {};
    });
}

// Reads the encoded image, adds the texts, lets Exiv2 rewrite it in memory and copies the result
// out. On any failure encoded keeps its former bytes.
FileFailure addPictureXmp(QByteArray& encoded, const QImage& picture)
{
    return metadataWork([&]() -> FileFailure {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.constData()),
                                               long(encoded.size()));
        // Must come before xmpData(): without it the properties already in the image would be
        // missing from the copy that is written back.
        image->readMetadata();
        Exiv2::XmpData xmp = image->xmpData();
        addPictureTexts(xmp, picture);
        image->setXmpData(xmp);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        if (io.open() != 0) {
            return FileFailure::of(FileFailure::Cause::Encoder,
                                   QStringLiteral("cannot read the picture back from memory"));
        }
        // The size is asked after the rewrite, which may have changed it. The buffer starts
        // uninitialized, so a short read, say 1000 of 1200 bytes, must end as a failure.
        QByteArray written(qsizetype(io.size()), Qt::Uninitialized);
        const bool complete
            = io.read(reinterpret_cast<Exiv2::byte*>(written.data()), long(written.size())) == long(written.size());
        io.close();
        if (!complete) {
            return FileFailure::of(FileFailure::Cause::Encoder,
                                   QStringLiteral("cannot read the picture back from memory"));
        }
        encoded = std::move(written);
        return {};
    });
}

PictureDescription readPictureXmp(const QByteArray& packet)
{
    PictureDescription description;
    const FileFailure failure = metadataWork([&]() -> FileFailure {
        // Exiv2 keeps every namespace a packet declares until it is told to let them go, and would grow with every
        // picture read; none is needed once the description is out.
        struct NamespacesLetGo {
            ~NamespacesLetGo() { Exiv2::XmpProperties::unregisterNs(); }
        } letGo;
        // Declared after letGo and so destroyed before it; both go while the lock is still held,
        // even when decoding throws.
        Exiv2::XmpData xmp;
        // A packet that does not parse carries no description, as when Exiv2 reads the file itself.
        if (Exiv2::XmpParser::decode(xmp, std::string(packet.constData(), std::size_t(packet.size()))) == 0) {
            description.text = xmpDescription(xmp);
        }
        return {};
    });
    // A packet without a description is no failure and gives a null text; only an exception leads
    // here.
    if (failure.failed()) {
        return {QString(), failure.detail, {}, PictureProblem::Metadata, failure.systemError};
    }
    return description;
}
}

// C linkage keeps the name unmangled, so that it can be found by the string in
// AddPictureXmpSymbol, and default visibility keeps it exported.
extern "C" __attribute__((visibility("default"))) void IcebergAddPictureXmp(QByteArray& encoded, const QImage& picture,
                                                                            FileFailure& failure)
{
    // An unmangled name says nothing of its parameters, so a signature that drifts from the
    // declared type is stopped here, at compile time.
    static_assert(std::is_same_v<decltype(IcebergAddPictureXmp), AddPictureXmpFunction>);
    failure = addPictureXmp(encoded, picture);
}

extern "C" __attribute__((visibility("default"))) void IcebergPictureXmpPacket(const QImage& picture,
                                                                               QByteArray& packet, FileFailure& failure)
{
    static_assert(std::is_same_v<decltype(IcebergPictureXmpPacket), PictureXmpPacketFunction>);
    failure = pictureXmpPacket(picture, packet);
}

// Has no failure parameter: a failure travels inside description.
extern "C" __attribute__((visibility("default"))) void IcebergReadPictureXmp(const QByteArray& packet,
                                                                             PictureDescription& description)
{
    static_assert(std::is_same_v<decltype(IcebergReadPictureXmp), ReadPictureXmpFunction>);
    description = readPictureXmp(packet);
}
