#include "tools/MapAsset.h"

#include <QBuffer>
#include <QImageWriter>

#include <stdexcept>

QByteArray MandelbrotMapJpeg(const QImage& map)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Qt halves the colour resolution whatever the quality, which blurs the hue for a pixel or so along the edge
    // of the set; at 100 the rest of the picture comes back within a few steps.
    writer.setQuality(100);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(map)) {
        throw std::runtime_error("JPEG writer: " + writer.errorString().toStdString());
    }
    return bytes;
}
