/*
 * Converts a picture to RGB32 and, when the frame's size differs, copies it row by row into the
 * top left corner of a new image.
 */
#include "video/PaddedFrame.h"
#include "surface/ConvertedAlone.h"

#include <cstdint>
#include <cstring>

QImage PaddedFrame(const QImage& picture, QSize frame)
{
    QImage source = ConvertedAlone(picture, QImage::Format_RGB32);
    if (frame == source.size()) {
        return source;
    }
    QImage padded(frame, QImage::Format_RGB32);
    const int width = source.width();
    for (int y = 0; y < frame.height(); ++y) {
        // Rows past the last repeat it: with 5 rows, y = 7 reads row 4.
        const auto* from
            = reinterpret_cast<const std::uint32_t*>(source.constScanLine(std::min(y, source.height() - 1)));
        auto* to = reinterpret_cast<std::uint32_t*>(padded.scanLine(y));
        std::memcpy(to, from, std::size_t(width) * 4);
        for (int x = width; x < frame.width(); ++x) {
            to[x] = from[width - 1];
        }
    }
    return padded;
}
