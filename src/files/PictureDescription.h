#pragma once

#include "files/FileFailure.h"

#include <QString>

// What a picture file says of itself, in a header of its own so that the metadata's readers and writers
// (PictureMetadata.h) and the XMP module that serves them (XmpModule.h) share it without including each other.

// The texts a picture file carries beside its pixels, opaque to this library. A writer sets them on the picture
// with QImage::setText under these keys; PNG keeps them as text chunks and JPEG as comments through Qt's own
// writers, the formats whose writers drop them get them as XMP.
inline const QString PictureDescriptionKey = QStringLiteral("Description");
inline const QString PictureSoftwareKey = QStringLiteral("Software");

// Why a file's texts did not read, for each program to word in its own language.
enum class PictureProblem {
    None,
    NotAPicture, // code: the QImageReader::ImageReaderError
    CutShort, // the file ends inside one of its chunks
    XmpTooLarge,
    XmpTooManyMarks,
    NoXmpModule,
    Metadata, // code: the MetadataFault (FileFailure.h)
};

struct PictureDescription {
    QString text; // empty when the file carries none
    QString
        problem; // why the file does not read as a picture, in English or the renderer's language; empty when it does
    FileFailure failure; // why it was not opened, when that is why
    PictureProblem kind = PictureProblem::None;
    int code = 0;
};
