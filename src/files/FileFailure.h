#pragma once

#include <QString>

// Why a file was not written, as a cause that each program words in its own language.
struct FileFailure {
    enum class Cause {
        None,
        System, // systemError says why, as errno does
        NotARegularFile, // the name, or what its links lead to, is a device, a fifo, a socket
        Stopped,
        OutOfMemory,
        TooLargeForFormat, // detail: the largest size the format holds
        Encoder, // detail: the encoder's own words
        Metadata, // systemError: the MetadataFault; detail: Exiv2's own words
    };

    Cause cause = Cause::None;
    int systemError = 0;
    QString detail;

    bool failed() const { return cause != Cause::None; }

    static FileFailure system(int error) { return {Cause::System, error, QString()}; }
    static FileFailure of(Cause cause, const QString& detail = QString()) { return {cause, 0, detail}; }
};

// What Exiv2 met in a picture's metadata, in the kinds that a user can tell apart.
enum class MetadataFault { Corrupted, OutOfMemory, InvalidXmp, UnknownImage, WriteFailed, Other };

// One line, in English or in the language of the translation loaded for the context "FileFailure"; a system error in
// the C library's words ("No space left on device").
QString FailureText(const FileFailure& failure);
