#pragma once

#include "files/PictureFile.h"
#include "files/PictureMetadata.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

// A small WebP of Iceberg's writer, with description as its parameter text, whose XMP chunk holds packet in place of
// the one the writer made.
inline QByteArray WebpWithXmp(const QByteArray& packet, const QString& description)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    picture.setText(PictureDescriptionKey, description);
    QByteArray file;
    QBuffer device(&file);
    device.open(QIODevice::WriteOnly);
    EXPECT_FALSE(WritePicture(device, picture, "webp").failed());
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const quint32 length = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (file.mid(at, 4) == "XMP ") {
            QByteArray chunk = "XMP " + QByteArray(4, '\0') + packet + QByteArray(packet.size() % 2, '\0');
            qToLittleEndian<quint32>(quint32(packet.size()), chunk.data() + 4);
            file.replace(at, 8 + length + (length & 1), chunk);
            qToLittleEndian<quint32>(quint32(file.size() - 8), file.data() + 4);
            return file;
        }
        at += 8 + length + (length & 1);
    }
    ADD_FAILURE() << "the writer made no XMP chunk";
    return file;
}
