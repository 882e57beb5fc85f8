#include "window/ItalianFailureText.h"

#include <QImageReader>

namespace {
// The catalogue's words as a sentence of its own: what the renderer puts after a colon, the window shows alone.
QString sentence(const QString& words)
{
    if (words.isEmpty()) {
        return words;
    }
    return words.front().toUpper() + words.mid(1) + (words.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}
}

QString ItalianFailureText(const FileFailure& failure)
{
    switch (failure.cause) {
    case FileFailure::Cause::None:
        return QString();
    case FileFailure::Cause::System:
        // The C library's words, as the catalogue translates them and the system's own messages read, without a stop.
        return FailureText(failure);
    case FileFailure::Cause::Encoder:
        // The encoder's own words stay as they are.
        return failure.detail.isEmpty() ? sentence(FailureText(failure)) : failure.detail;
    default:
        return sentence(FailureText(failure));
    }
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
