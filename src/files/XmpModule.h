#pragma once

#include "files/PictureDescription.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// What the XMP module (libiceberg_xmp, Exiv2 inside) offers, found by name once it is loaded (ProgramModule.h):
// Exiv2 and its dependencies cost every start of the programs more than a millisecond to link, and only WebP and
// TIFF files need them.
using AddPictureXmpFunction = void(QByteArray& encoded, const QImage& picture, FileFailure& failure);
inline constexpr char AddPictureXmpSymbol[] = "IcebergAddPictureXmp";
// The description and software of a picture as an XMP packet of their own, for a file that is given its packet
// without Exiv2 reading the file.
using PictureXmpPacketFunction = void(const QImage& picture, QByteArray& packet, FileFailure& failure);
inline constexpr char PictureXmpPacketSymbol[] = "IcebergPictureXmpPacket";
// The description in an XMP packet, already bounded by its reader (PictureMetadata.h); a failure of Exiv2's as
// PictureProblem::Metadata with Exiv2's words.
using ReadPictureXmpFunction = void(const QByteArray& packet, PictureDescription& description);
inline constexpr char ReadPictureXmpSymbol[] = "IcebergReadPictureXmp";
