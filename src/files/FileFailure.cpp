/*
 * Turns a failure record into one line for the user. The cause picks the wording, and with it how
 * the other two fields are read: systemError is an errno value for one cause and a metadata fault
 * for another, while detail is either put into a sentence or shown as it is. Fixed sentences are
 * looked up under one translation context at the moment of the call, so a translator must be
 * installed before it.
 */
#include "files/FileFailure.h"

#include <QCoreApplication>

#include <cstring>

namespace {
// The C library's English words for the errors that writing a file in a folder can meet, listed for the
// translations: a program that loads them tells these in its user's language, and any other as the C library
// words it.
[[maybe_unused]] constexpr const char* SystemWords[] = {
    QT_TRANSLATE_NOOP("FileFailure", "No space left on device"),
    QT_TRANSLATE_NOOP("FileFailure", "Disk quota exceeded"),
    QT_TRANSLATE_NOOP("FileFailure", "Permission denied"),
    QT_TRANSLATE_NOOP("FileFailure", "Operation not permitted"),
    QT_TRANSLATE_NOOP("FileFailure", "Read-only file system"),
    QT_TRANSLATE_NOOP("FileFailure", "No such file or directory"),
    QT_TRANSLATE_NOOP("FileFailure", "Not a directory"),
    QT_TRANSLATE_NOOP("FileFailure", "Is a directory"),
    QT_TRANSLATE_NOOP("FileFailure", "Too many levels of symbolic links"),
    QT_TRANSLATE_NOOP("FileFailure", "File name too long"),
    QT_TRANSLATE_NOOP("FileFailure", "File too large"),
    QT_TRANSLATE_NOOP("FileFailure", "Input/output error"),
    QT_TRANSLATE_NOOP("FileFailure", "Cannot allocate memory"),
    QT_TRANSLATE_NOOP("FileFailure", "Too many open files"),
    QT_TRANSLATE_NOOP("FileFailure", "No such device or address"),
    QT_TRANSLATE_NOOP("FileFailure", "Text file busy"),
    QT_TRANSLATE_NOOP("FileFailure", "Device or resource busy"),
    QT_TRANSLATE_NOOP("FileFailure", "Invalid cross-device link"),
};
}

QString FailureText(const FileFailure& failure)
{
    switch (failure.cause) {
    case FileFailure::Cause::None:
        return QString();
    case FileFailure::Cause::System: {
        // The C library's own English words, whatever the locale it is in, and their translation where there is one.
        const char* words = strerrordesc_np(failure.systemError);
        // The library's words are the lookup key, and translate() gives the key back when it finds
        // no translation, so an unlisted error still reads in English. A number the library does
        // not know yields null: 9999 becomes "error 9999".
        return words != nullptr ? QCoreApplication::translate("FileFailure", words)
                                : QCoreApplication::translate("FileFailure", "error %1").arg(failure.systemError);
    }
    case FileFailure::Cause::NotARegularFile:
        return QCoreApplication::translate("FileFailure", "not a regular file");
    case FileFailure::Cause::Stopped:
        return QCoreApplication::translate("FileFailure", "stopped");
    case FileFailure::Cause::OutOfMemory:
        return QCoreApplication::translate("FileFailure", "not enough memory to encode the picture");
    case FileFailure::Cause::TooLargeForFormat:
        return QCoreApplication::translate("FileFailure", "the format holds at most %1 pixels").arg(failure.detail);
    case FileFailure::Cause::Encoder:
        // The encoder's words pass through untranslated; the general sentence stands in when it
        // gave none.
        return failure.detail.isEmpty() ? QCoreApplication::translate("FileFailure", "the encoder failed")
                                        : failure.detail;
    case FileFailure::Cause::Metadata:
        // The fault travels as an int in systemError. FileFailure::of() leaves that at 0, which is
        // Corrupted here, so a metadata failure of another kind needs the field set.
        switch (MetadataFault(failure.systemError)) {
        case MetadataFault::Corrupted:
            return QCoreApplication::translate("FileFailure", "corrupted image metadata");
        case MetadataFault::OutOfMemory:
            return QCoreApplication::translate("FileFailure", "not enough memory for the image metadata");
        case MetadataFault::InvalidXmp:
            return QCoreApplication::translate("FileFailure", "invalid XMP metadata");
        case MetadataFault::UnknownImage:
            return QCoreApplication::translate("FileFailure", "an image that the metadata library does not know");
        case MetadataFault::WriteFailed:
            return QCoreApplication::translate("FileFailure", "cannot write the image metadata");
        case MetadataFault::Other:
            // Leaves the inner switch only, for the line below that shows the library's detail; a
            // number outside the enumeration gets there too.
            break;
        }
        return QCoreApplication::translate("FileFailure", "image metadata: %1").arg(failure.detail);
    }
    // Reached only by a value that is no enumerator of Cause, since every case above returns.
    return QString();
}
