#include "files/WebpEncoder.h"
#include "surface/ConvertedAlone.h"

#include <webp/encode.h>

namespace {
int writeToDevice(const uint8_t* data, size_t size, const WebPPicture* picture)
{
    auto* device = static_cast<QIODevice*>(picture->custom_ptr);
    return device->write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size) ? 1 : 0;
}
}

WebpResult WriteWebp(QIODevice& device, const QImage& picture)
{
    // The encoder's ARGB is QImage's 0xAARRGGBB in a native word; only an image with alpha needs a conversion.
    const QImage pixels = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : ConvertedAlone(picture, picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull()) {
        return WebpResult::OutOfMemory;
    }
    WebPConfig config;
    WebPPicture encoded;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&encoded)) {
        return WebpResult::Failed;
    }
    config.quality = 75;
    encoded.width = pixels.width();
    encoded.height = pixels.height();
    encoded.use_argb = 1;
    // Read, never written: an opaque picture has no transparent area for the encoder to clean up.
    encoded.argb = const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(pixels.constBits()));
    encoded.argb_stride = int(pixels.bytesPerLine() / 4);
    encoded.writer = writeToDevice;
    encoded.custom_ptr = &device;
    const bool written = WebPEncode(&config, &encoded) != 0;
    const WebPEncodingError error = encoded.error_code;
    WebPPictureFree(&encoded); // its own buffers only; the pixels are the image's
    if (written) {
        return WebpResult::Written;
    }
    return error == VP8_ENC_ERROR_OUT_OF_MEMORY || error == VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY
        ? WebpResult::OutOfMemory
        : WebpResult::Failed;
}
