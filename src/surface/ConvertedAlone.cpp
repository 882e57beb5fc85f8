/*
 * Converts a large picture band by band: each band of rows is copied out, converted as a picture
 * of its own and copied into one result, which then receives the resolution and the texts.
 */
#include "surface/ConvertedAlone.h"

#include <algorithm>
#include <cstring>

namespace {
// Qt 6.4 converts on one thread below twice this many pixels.
constexpr int BandPixels = 1 << 16;
}

QImage ConvertedAlone(const QImage& picture, QImage::Format format)
{
    // A null picture has 0 pixels and returns here, so the division by the width below is never by
    // zero.
    if (picture.format() == format || qsizetype(picture.width()) * picture.height() < 2 * BandPixels) {
        return picture.convertToFormat(format);
    }
    QImage converted(picture.size(), format);
    if (converted.isNull()) {
        return converted;
    }
    // A width of 1000 gives 65536 / 1000 = 65 rows; a width above 65536 would give 0, hence at
    // least one.
    const int bandRows = std::max(1, BandPixels / picture.width());
    for (int top = 0; top < picture.height(); top += bandRows) {
        const int rows = std::min(bandRows, picture.height() - top);
        const QImage band = picture.copy(0, top, picture.width(), rows).convertToFormat(format);
        if (band.isNull()) {
            return QImage();
        }
        for (int row = 0; row < rows; ++row) {
            std::memcpy(converted.scanLine(top + row), band.constScanLine(row),
                        std::min<std::size_t>(std::size_t(band.bytesPerLine()), std::size_t(converted.bytesPerLine())));
        }
    }
    converted.setDotsPerMeterX(picture.dotsPerMeterX());
    converted.setDotsPerMeterY(picture.dotsPerMeterY());
    for (const QString& key : picture.textKeys()) {
        converted.setText(key, picture.text(key));
    }
    return converted;
}
