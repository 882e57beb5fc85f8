#include "video/WebpVideoFile.h"

#include "surface/ConvertedAlone.h"
#include "video/ChangedRectangle.h"
#include "video/VideoBytes.h"

#include <webp/encode.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace {
// The description as XMP's dc:description, where picture readers and Exiv2 look for it.
QByteArray xmpPacket(const QByteArray& description)
{
    const QByteArray text = QString::fromUtf8(description).toHtmlEscaped().toUtf8();
    return QByteArrayLiteral("<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
                             "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                             "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                             "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">")
        + text
        + QByteArrayLiteral("</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>"
                            "<?xpacket end=\"w\"?>");
}

void appendLittle(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int byte = 0; byte < size; ++byte) {
        bytes.append(char((value >> (8 * byte)) & 0xffu));
    }
}

QByteArray chunkHeader(const char* type, std::uint32_t size)
{
    QByteArray header(type, 4);
    appendLittle(header, size, 4);
    return header;
}

// The container is written here, frame by frame, each frame encoded alone by WebPEncode: libwebp's animation
// encoder keeps every frame it has encoded until the end, so its memory grows with the journey's length.
class WebpVideoFile final : public VideoFile {
public:
    WebpVideoFile(VideoBytes& bytes, QSize size, int fps, const QByteArray& description, const VideoEncoding& encoding)
        : bytes_(bytes)
        , xmp_(description.isEmpty() ? QByteArray() : xmpPacket(description))
        , size_(size)
        , fps_(fps)
    {
        WebPConfigInit(&config_);
        config_.lossless = 1;
        // The fastest lossless effort: the frames of a journey are much alike, and more effort buys little.
        config_.method = 0;
        config_.quality = 25;
        config_.thread_level = 1;
        if (encoding.lossyWebP) {
            config_.lossless = 0;
            config_.method = 4;
            config_.quality = float(std::clamp(encoding.webpQuality, 0, 100));
        }
    }

    QString open()
    {
        if (!WebPValidateConfig(&config_)) {
            return QCoreApplication::translate("VideoFile", "cannot encode: libwebp's version does not match");
        }
        QByteArray head("RIFF\0\0\0\0WEBP", 12); // the size is known at the end
        constexpr std::uint32_t Animation = 0x02;
        constexpr std::uint32_t Xmp = 0x04;
        constexpr std::uint32_t Alpha = 0x10; // the frames' transparent pixels, where the one before shows
        head += chunkHeader("VP8X", 10);
        appendLittle(head, Animation | Alpha | (xmp_.isEmpty() ? 0 : Xmp), 4);
        appendLittle(head, std::uint32_t(size_.width() - 1), 3);
        appendLittle(head, std::uint32_t(size_.height() - 1), 3);
        head += chunkHeader("ANIM", 6);
        appendLittle(head, 0xffffffffu, 4); // the background, white as libwebp's encoder has it
        appendLittle(head, 0, 2); // played on and on
        return write(head);
    }

    QString add(const QImage& picture) override
    {
        if (const QString problem = FrameSizeProblem(picture.size(), size_); !problem.isEmpty()) {
            return problem;
        }
        const QImage frame = ConvertedAlone(picture, QImage::Format_RGB32);
        if (frame.isNull()) {
            throw std::bad_alloc();
        }
        // What changed since the frame before, from an even corner, as the container stores its offsets halved.
        QImage previous = std::exchange(previous_, frame);
        QRect changed = previous.isNull() ? frame.rect() : ChangedRectangle(previous, frame);
        if (changed.isEmpty()) {
            changed = QRect(0, 0, 1, 1); // a frame holds one pixel at least
        }
        changed.setLeft(changed.left() & ~1);
        changed.setTop(changed.top() & ~1);
        // The first frame whole; then, blended over the one before, the rectangle with its unchanged pixels
        // transparent, which packs into fewer bytes, as libwebp's animation encoder does it. The rectangle is made
        // in the frame before, which is not needed any more, so that a large video holds no third frame.
        const bool whole = previous.isNull();
        QImage pixels = whole ? frame : std::move(previous);
        if (!whole) {
            clearUnchanged(pixels, frame, changed);
            if (pixels.isNull()) {
                throw std::bad_alloc();
            }
        }

        const qint64 frameAt = end_;
        QByteArray header = chunkHeader("ANMF", 0); // its size once the frame is encoded
        appendLittle(header, std::uint32_t(changed.x() / 2), 3);
        appendLittle(header, std::uint32_t(changed.y() / 2), 3);
        appendLittle(header, std::uint32_t(changed.width() - 1), 3);
        appendLittle(header, std::uint32_t(changed.height() - 1), 3);
        appendLittle(header, std::uint32_t(timestampOf(frames_ + 1) - timestampOf(frames_)), 3);
        constexpr char NotBlended = 0x02; // and never disposed
        header.append(whole ? NotBlended : char(0));
        if (const QString reason = write(header); !reason.isEmpty()) {
            return reason;
        }

        WebPPicture webp;
        if (!WebPPictureInit(&webp)) {
            return QCoreApplication::translate("VideoFile", "cannot encode: libwebp's version does not match");
        }
        webp.use_argb = 1;
        webp.width = changed.width();
        webp.height = changed.height();
        // Read where they are: the encoder's ARGB is QImage's 0xAARRGGBB in a native word.
        webp.argb = const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(changed.y())))
            + changed.x();
        webp.argb_stride = int(pixels.bytesPerLine() / 4);
        webp.writer = &WebpVideoFile::writeEncoded;
        webp.custom_ptr = this;
        skipped_ = 0;
        writeFailed_ = false;
        const bool encoded = WebPEncode(&config_, &webp) != 0;
        const WebPEncodingError error = webp.error_code;
        WebPPictureFree(&webp); // its own buffers only; the pixels are ours
        if (writeFailed_) {
            return bytes_.failure();
        }
        if (!encoded) {
            if (error == VP8_ENC_ERROR_OUT_OF_MEMORY || error == VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY) {
                throw std::bad_alloc();
            }
            return QCoreApplication::translate("VideoFile", "cannot encode: libwebp's error %1").arg(int(error));
        }
        // The container's sizes have 32 bits: the file's, past its first 8 bytes, with the description's chunk (8
        // bytes, the packet and one of padding at most) still to come after the frames.
        if (end_ + xmp_.size() + 1 > qint64(0xffffffffu)) {
            return QCoreApplication::translate("VideoFile", "an animated WebP holds 4 GiB at most");
        }
        QByteArray size;
        appendLittle(size, std::uint32_t(end_ - frameAt - 8), 4);
        if (!bytes_.write(frameAt + 4, size.constData(), size.size())) {
            return bytes_.failure();
        }
        ++frames_;
        return QString();
    }

    QString finish() override
    {
        if (!xmp_.isEmpty()) {
            QByteArray chunk = chunkHeader("XMP ", std::uint32_t(xmp_.size())) + xmp_;
            if (xmp_.size() % 2 != 0) {
                chunk.append('\0');
            }
            if (const QString reason = write(chunk); !reason.isEmpty()) {
                return reason;
            }
        }
        QByteArray size;
        appendLittle(size, std::uint32_t(end_ - 8), 4);
        return bytes_.write(4, size.constData(), size.size()) ? QString() : bytes_.failure();
    }

private:
    // In the rectangle of previous, each pixel becomes current's, or transparent where it is the same in both.
    // Written in place: previous is the encoder's own frame before, a copy only when someone else holds it too.
    static void clearUnchanged(QImage& previous, const QImage& current, QRect changed)
    {
        for (int y = changed.top(); y <= changed.bottom(); ++y) {
            const auto* now = reinterpret_cast<const std::uint32_t*>(current.constScanLine(y));
            auto* row = reinterpret_cast<std::uint32_t*>(previous.scanLine(y));
            if (row == nullptr) {
                previous = QImage();
                return;
            }
            for (int x = changed.left(); x <= changed.right(); ++x) {
                row[x] = now[x] == row[x] ? 0u : now[x];
            }
        }
    }

    int timestampOf(int frame) const { return int(std::lround(frame * 1000.0 / fps_)); }

    QString write(const QByteArray& bytes)
    {
        if (!bytes_.write(end_, bytes.constData(), bytes.size())) {
            return bytes_.failure();
        }
        end_ += bytes.size();
        return QString();
    }

    // WebPEncode writes a whole still: its RIFF header is left out, and so is the VP8X chunk that a lossy still with
    // transparent pixels has (a frame may not hold one); its ALPH and VP8 chunks, or its VP8L chunk, padded to an
    // even size, go into the frame.
    static int writeEncoded(const std::uint8_t* data, std::size_t size, const WebPPicture* picture)
    {
        auto* self = static_cast<WebpVideoFile*>(picture->custom_ptr);
        constexpr std::size_t StillHeader = 12;
        constexpr std::size_t StillVp8x = 18; // written by libwebp in a call of its own, right after the header
        if (self->skipped_ == StillHeader && size == StillVp8x && std::memcmp(data, "VP8X", 4) == 0) {
            self->skipped_ += size;
            return 1;
        }
        const std::size_t skip = std::min(size, StillHeader - std::min(self->skipped_, StillHeader));
        self->skipped_ += skip;
        if (size == skip) {
            return 1;
        }
        if (self->bytes_.write(self->end_, reinterpret_cast<const char*>(data + skip), qint64(size - skip))) {
            self->end_ += qint64(size - skip);
            return 1;
        }
        self->writeFailed_ = true;
        return 0;
    }

    VideoBytes& bytes_;
    qint64 end_ = 0;
    QByteArray xmp_; // the description's packet, empty without one
    QSize size_;
    int fps_;
    WebPConfig config_;
    QImage previous_; // the frame before, that the next one is told against
    std::size_t skipped_ = 0; // of the still's header
    bool writeFailed_ = false;
    int frames_ = 0;
};
}

OpenedVideoFile OpenWebpVideoFile(VideoBytes& bytes, QSize size, int fps, const QByteArray& description,
                                  const VideoEncoding& encoding)
{
    auto file = std::make_unique<WebpVideoFile>(bytes, size, fps, description, encoding);
    if (const QString reason = file->open(); !reason.isEmpty()) {
        return {nullptr, reason};
    }
    return {std::move(file), QString()};
}
