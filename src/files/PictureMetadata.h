#pragma once

#include <QByteArray>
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
// a picture; the reason on failure, empty on success.
QString AddPictureXmp(QByteArray& encoded, const QImage& picture);

struct PictureDescription {
    QString text; // empty when the file carries none
    QString problem; // why the file does not read as a picture; empty when it does
};

// The description that a picture file carries, from its text chunks, comments or XMP; the pixels are not read.
PictureDescription ReadPictureDescription(const QString& path);
