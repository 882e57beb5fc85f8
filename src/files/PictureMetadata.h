#pragma once

#include "files/FileFailure.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

// The texts a picture file carries beside its pixels, opaque to this library. A writer sets them on the picture
// with QImage::setText under these keys; PNG keeps them as text chunks and JPEG as comments through Qt's own
// writers, the formats whose writers drop them get them as XMP.
inline const QString PictureDescriptionKey = QStringLiteral("Description");
inline const QString PictureSoftwareKey = QStringLiteral("Software");

// Whether picture has texts that the writer of format would drop.
bool PictureTextNeedsXmp(const QImage& picture, const QByteArray& format);

// Adds the description and software of picture as XMP (dc:description, xmp:CreatorTool) to the encoded bytes of
// a picture; the reason on failure.
FileFailure AddPictureXmp(QByteArray& encoded, const QImage& picture);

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

// The same for a TIFF already written on device, which may be read and sought, where it lies: the packet and a copy
// of the first directory with its XMLPacket tag go after the file's end, so that the pixels are neither read nor
// held in memory.
FileFailure AddTiffXmp(QIODevice& device, const QImage& picture);

struct PictureDescription {
    QString text; // empty when the file carries none
    QString
        problem; // why the file does not read as a picture, in English or the renderer's language; empty when it does
    FileFailure failure; // why it was not opened, when that is why
    PictureProblem kind = PictureProblem::None;
    int code = 0;
};

// An XMP packet larger than this, or with more tags and attributes, is not parsed: a picture that carries a recipe
// holds a few hundred bytes of it, and the parser's time grows with the square of the properties (2,000 of them
// take a few hundredths of a second, 40,000 twelve seconds).
constexpr qsizetype MaxXmpPacketBytes = 1 << 20;
constexpr qsizetype MaxXmpMarks = 4096;

// The description that a picture file carries, from its text chunks, comments or XMP; the pixels are not read.
// The file is read only when it is a regular file (InputFile.h).
PictureDescription ReadPictureDescription(const QString& path);
// The same from a device open for reading, that may be sought.
PictureDescription ReadPictureDescription(QIODevice& device);
