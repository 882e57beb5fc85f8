/*
 * Turns a FileFailure into words: fixed phrases for some causes, text built from systemError or
 * detail for the others, and an empty string when there was no failure.
 */
#include "surface/FileFailure.h"

#include <cstring>

QString FailureText(const FileFailure& failure)
{
    switch (failure.cause) {
    case FileFailure::Cause::None:
        return QString();
    case FileFailure::Cause::System: {
        // The C library's own words, whatever the user's locale.
        const char* words = strerrordesc_np(failure.systemError);
        // A number the C library does not know has no description, so the number itself is shown.
        return words != nullptr ? QString::fromUtf8(words) : QStringLiteral("error %1").arg(failure.systemError);
    }
    case FileFailure::Cause::NotARegularFile:
        return QStringLiteral("not a regular file");
    case FileFailure::Cause::Stopped:
        return QStringLiteral("stopped");
    case FileFailure::Cause::OutOfMemory:
        return QStringLiteral("not enough memory to encode the picture");
    case FileFailure::Cause::TooLargeForFormat:
        return QStringLiteral("the format holds at most %1 pixels").arg(failure.detail);
    case FileFailure::Cause::Encoder:
        return failure.detail.isEmpty() ? QStringLiteral("the encoder failed") : failure.detail;
    }
    // Reached only when cause holds a value that no case names.
    return QString();
}
