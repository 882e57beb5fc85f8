#pragma once

#include "files/FileFailure.h"
#include "files/PictureDescription.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

// Whether picture has texts that the writer of format would drop.
bool PictureTextNeedsXmp(const QImage& picture, const QByteArray& format);

// Adds the description and software of picture as XMP (dc:description, xmp:CreatorTool) to the encoded bytes of
// a picture; the reason on failure.
FileFailure AddPictureXmp(QByteArray& encoded, const QImage& picture);

// The same for a TIFF already written on device, which may be read and sought, where it lies: the packet and a copy
// of the first directory with its XMLPacket tag go after the file's end, so that the pixels are neither read nor
// held in memory.
FileFailure AddTiffXmp(QIODevice& device, const QImage& picture);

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
