#include "window/ItalianFailureText.h"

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
    }
    return QString();
}
