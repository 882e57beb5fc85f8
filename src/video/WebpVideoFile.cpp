#include "video/WebpVideoFile.h"
#include "surface/ConvertedAlone.h"

#include "video/VideoBytes.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <cstdint>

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

// data with an XMP chunk of the description; false when libwebp's muxer will not have it.
bool addXmp(WebPData& data, const QByteArray& description)
{
    WebPMux* mux = WebPMuxCreate(&data, 1);
    if (mux == nullptr) {
        return false;
    }
    const QByteArray xmp = xmpPacket(description);
    const WebPData chunk{reinterpret_cast<const std::uint8_t*>(xmp.constData()), std::size_t(xmp.size())};
    WebPData assembled;
    WebPDataInit(&assembled);
    const bool added
        = WebPMuxSetChunk(mux, "XMP ", &chunk, 1) == WEBP_MUX_OK && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (added) {
        WebPDataClear(&data);
        data = assembled;
    }
    return added;
}

class WebpVideoFile final : public VideoFile {
public:
    WebpVideoFile(VideoBytes& bytes, QSize size, int fps, const QByteArray& description)
        : bytes_(bytes)
        , description_(description)
        , size_(size)
        , fps_(fps)
    {
        WebPAnimEncoderOptions options;
        WebPAnimEncoderOptionsInit(&options);
        options.anim_params.loop_count = 0; // on and on
        encoder_ = WebPAnimEncoderNew(size.width(), size.height(), &options);
        WebPConfigInit(&config_);
        config_.lossless = 1;
        // The fastest lossless effort: the frames of a journey are much alike, and more effort buys little.
        config_.method = 0;
        config_.quality = 25;
        config_.thread_level = 1;
    }

    ~WebpVideoFile() override { WebPAnimEncoderDelete(encoder_); }

    bool opened() const { return encoder_ != nullptr; }

    QString add(const QImage& picture) override
    {
        if (const QString problem = FrameSizeProblem(picture.size(), size_); !problem.isEmpty()) {
            return problem;
        }
        const QImage frame = ConvertedAlone(picture, QImage::Format_RGB32);
        WebPPicture webp;
        if (!WebPPictureInit(&webp)) {
            return QStringLiteral("cannot encode: libwebp's version does not match");
        }
        webp.use_argb = 1;
        webp.width = frame.width();
        webp.height = frame.height();
        const bool imported = WebPPictureImportBGRX(&webp, frame.constBits(), int(frame.bytesPerLine()));
        const bool added = imported && WebPAnimEncoderAdd(encoder_, &webp, timestampOf(frames_), &config_);
        WebPPictureFree(&webp);
        if (!added) {
            return QStringLiteral("cannot encode: %1").arg(QString::fromUtf8(WebPAnimEncoderGetError(encoder_)));
        }
        ++frames_;
        return QString();
    }

    QString finish() override
    {
        WebPData data;
        WebPDataInit(&data);
        if (!WebPAnimEncoderAdd(encoder_, nullptr, timestampOf(frames_), nullptr)
            || !WebPAnimEncoderAssemble(encoder_, &data)) {
            return QStringLiteral("cannot encode: %1").arg(QString::fromUtf8(WebPAnimEncoderGetError(encoder_)));
        }
        if (!description_.isEmpty() && !addXmp(data, description_)) {
            WebPDataClear(&data);
            return QStringLiteral("cannot add the description to the animation");
        }
        // The whole file at once: its size goes in front of it.
        const bool written = bytes_.write(0, reinterpret_cast<const char*>(data.bytes), qint64(data.size));
        WebPDataClear(&data);
        return written ? QString() : bytes_.failure();
    }

private:
    int timestampOf(int frame) const { return int(std::lround(frame * 1000.0 / fps_)); }

    VideoBytes& bytes_;
    QByteArray description_;
    QSize size_;
    int fps_;
    WebPAnimEncoder* encoder_ = nullptr;
    WebPConfig config_;
    int frames_ = 0;
};
}

OpenedVideoFile OpenWebpVideoFile(VideoBytes& bytes, QSize size, int fps, const QByteArray& description)
{
    auto file = std::make_unique<WebpVideoFile>(bytes, size, fps, description);
    if (!file->opened()) {
        return {nullptr, QStringLiteral("cannot start libwebp's animation encoder")};
    }
    return {std::move(file), QString()};
}
