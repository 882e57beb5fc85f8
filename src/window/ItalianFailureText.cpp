#include "window/ItalianFailureText.h"

#include <QImageReader>

#include <cerrno>
#include <cstring>

namespace {
struct SystemWords {
    int error;
    const char* words;
};

// The errors that writing a file in a folder can meet, in the C library's Italian words.
constexpr SystemWords ItalianSystemWords[] = {
    {ENOSPC, "Spazio esaurito sul dispositivo"},
    {EDQUOT, "Quota del disco superata"},
    {EACCES, "Permesso negato"},
    {EPERM, "Operazione non permessa"},
    {EROFS, "File system in sola lettura"},
    {ENOENT, "File o directory non esistente"},
    {ENOTDIR, "Non è una directory"},
    {EISDIR, "È una directory"},
    {ELOOP, "Troppi livelli di collegamenti simbolici"},
    {ENAMETOOLONG, "Nome del file troppo lungo"},
    {EFBIG, "File troppo grande"},
    {EIO, "Errore di input/output"},
    {ENOMEM, "Impossibile allocare memoria"},
    {EMFILE, "Troppi file aperti"},
    {ENXIO, "Dispositivo o indirizzo inesistente"},
    {ETXTBSY, "File di testo occupato"},
    {EBUSY, "Dispositivo o risorsa occupata"},
    {EXDEV, "Collegamento non valido tra dispositivi diversi"},
};
}

QString ItalianFailureText(const FileFailure& failure)
{
    switch (failure.cause) {
    case FileFailure::Cause::None:
        return QString();
    case FileFailure::Cause::System:
        for (const SystemWords& entry : ItalianSystemWords) {
            if (entry.error == failure.systemError) {
                return QString::fromUtf8(entry.words);
            }
        }
        // Rare enough to be told in the C library's English, which is still the cause.
        return FailureText(failure);
    case FileFailure::Cause::NotARegularFile:
        return QStringLiteral("Non è un file normale.");
    case FileFailure::Cause::Stopped:
        return QStringLiteral("Interrotto.");
    case FileFailure::Cause::OutOfMemory:
        return QStringLiteral("La memoria non basta per codificare l'immagine.");
    case FileFailure::Cause::TooLargeForFormat:
        return QStringLiteral("Il formato tiene al più %1 pixel.").arg(failure.detail);
    case FileFailure::Cause::Encoder:
        return failure.detail.isEmpty() ? QStringLiteral("Il codificatore non è riuscito.") : failure.detail;
    case FileFailure::Cause::Metadata:
        switch (MetadataFault(failure.systemError)) {
        case MetadataFault::Corrupted:
            return QStringLiteral("Metadati dell'immagine danneggiati.");
        case MetadataFault::OutOfMemory:
            return QStringLiteral("La memoria non basta per i metadati dell'immagine.");
        case MetadataFault::InvalidXmp:
            return QStringLiteral("Metadati XMP non validi.");
        case MetadataFault::UnknownImage:
            return QStringLiteral("Un'immagine che la libreria dei metadati non conosce.");
        case MetadataFault::WriteFailed:
            return QStringLiteral("Impossibile scrivere i metadati dell'immagine.");
        case MetadataFault::Other:
            break;
        }
        // Exiv2's own words, which it has in English only, are still the cause.
        return QStringLiteral("Errore nei metadati dell'immagine: %1").arg(failure.detail);
    }
    return QString();
}

QString ItalianPictureProblem(const PictureDescription& description)
{
    switch (description.kind) {
    case PictureProblem::None:
        return description.failure.failed() ? ItalianFailureText(description.failure) : QString();
    case PictureProblem::NotAPicture:
        switch (QImageReader::ImageReaderError(description.code)) {
        case QImageReader::UnsupportedFormatError:
            return QStringLiteral("Non è un'immagine di un formato conosciuto.");
        case QImageReader::InvalidDataError:
            return QStringLiteral("I dati dell'immagine non sono validi.");
        case QImageReader::DeviceError:
            return QStringLiteral("Errore di input/output");
        default:
            return QStringLiteral("Non si legge come un'immagine.");
        }
    case PictureProblem::CutShort:
        return QStringLiteral("Il file finisce dentro un blocco dell'immagine.");
    case PictureProblem::XmpTooLarge:
        return QStringLiteral("I suoi metadati XMP superano %1 KiB.").arg(MaxXmpPacketBytes / 1024);
    case PictureProblem::XmpTooManyMarks:
        return QStringLiteral("I suoi metadati XMP hanno più di %1 tag e attributi.").arg(MaxXmpMarks);
    case PictureProblem::NoXmpModule:
        return QStringLiteral("Impossibile caricare il lettore XMP: %1").arg(description.problem);
    case PictureProblem::Metadata:
        return ItalianFailureText(FileFailure{FileFailure::Cause::Metadata, description.code, description.problem});
    }
    return description.problem;
}
