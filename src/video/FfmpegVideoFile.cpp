#include "video/FfmpegVideoFile.h"

#include "video/GifPalette.h"
#include "video/PaddedFrame.h"
#include "video/VideoBytes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QCoreApplication>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {
// The libraries' errors are kept, never printed: the program tells a failure in one line of its own, and the last
// of them names the cause better than the code the call ends with ("Generic error in an external library").
std::mutex loggedLock;
QString lastLogged;

void keepErrors(void* object, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_ERROR) {
        return;
    }
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    QString line = QString::fromUtf8(text).simplified();
    if (line.isEmpty()) {
        return;
    }
    const AVClass* kind = object != nullptr ? *static_cast<const AVClass* const*>(object) : nullptr;
    if (kind != nullptr && kind->item_name != nullptr) {
        line = QString::fromUtf8(kind->item_name(object)) + QStringLiteral(": ") + line;
    }
    const std::lock_guard guard(loggedLock);
    lastLogged = line;
}

QString takeLogged()
{
    const std::lock_guard guard(loggedLock);
    return std::exchange(lastLogged, QString());
}

QString errorText(int code)
{
    if (QString logged = takeLogged(); !logged.isEmpty()) {
        return logged;
    }
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

struct Codec {
    const char* muxer;
    std::vector<const char*> encoders; // the first one libavcodec has
    AVCodecID fallback; // any encoder of this kind, when none of them is there
    AVPixelFormat pixelFormat;
};

Codec codecFor(VideoFormat format)
{
    switch (format) {
    case VideoFormat::Mp4:
        return {"mp4", {"libx264"}, AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P};
    case VideoFormat::WebM:
        return {"webm", {"libvpx-vp9"}, AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P};
    case VideoFormat::Gif:
        return {"gif", {"gif"}, AV_CODEC_ID_GIF, AV_PIX_FMT_PAL8};
    case VideoFormat::AnimatedPng:
    case VideoFormat::AnimatedWebP:
        break;
    }
    return {"apng", {"apng"}, AV_CODEC_ID_APNG, AV_PIX_FMT_RGB24};
}

// A GIF comment extension: the text in blocks of at most 255 bytes, each after its length.
QByteArray gifComment(const QByteArray& text)
{
    if (text.isEmpty()) {
        return QByteArray();
    }
    QByteArray extension("\x21\xfe", 2);
    for (qsizetype at = 0; at < text.size(); at += 255) {
        const QByteArray block = text.mid(at, 255);
        extension += char(block.size());
        extension += block;
    }
    extension += '\0';
    return extension;
}

#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WrittenBytes = const std::uint8_t*;
#else
using WrittenBytes = std::uint8_t*;
#endif

class FfmpegVideoFile final : public VideoFile {
public:
    FfmpegVideoFile(VideoBytes& bytes, VideoFormat format, QSize size, int fps,
                    const GifColours& paletteColours, const QByteArray& description, int threads,
                    const VideoEncoding& encoding)
        : bytes_(bytes)
        , format_(format)
        , size_(size)
        , threads_(threads)
        , crf_(encoding.crf)
        , framesAhead_(VideoHoldsFramesAhead(format, size, encoding.beside))
    {
        if (format == VideoFormat::Gif) {
            palette_.emplace(paletteColours);
        }
        if (format == VideoFormat::Gif) {
            gifComment_ = gifComment(description);
        }
        error_ = open(fps, description);
    }

    ~FfmpegVideoFile() override
    {
        // A muxer lets go of what it holds (the GIF muxer, its last frame) only in its trailer; written into the
        // file that is never committed, it goes away with it.
        if (headerWritten_ && !trailerWritten_) {
            av_write_trailer(muxer_);
        }
        sws_freeContext(scaler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        if (muxer_ != nullptr) {
            avformat_free_context(muxer_);
        }
        if (io_ != nullptr) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
    }

    QString openError() const { return error_; }

    QString add(const QImage& picture) override
    {
        if (const QString problem = FrameSizeProblem(picture.size(), size_); !problem.isEmpty()) {
            return problem;
        }
        const QImage padded = PaddedFrame(picture, QSize(codec_->width, codec_->height));
        int result = av_frame_make_writable(frame_);
        if (result < 0) {
            return errorText(result);
        }
        if (palette_) {
            std::memcpy(frame_->data[1], palette_->colours().data(), palette_->colours().size() * 4);
            for (int y = 0; y < padded.height(); ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(padded.constScanLine(y));
                std::uint8_t* indices = frame_->data[0] + std::ptrdiff_t(y) * frame_->linesize[0];
                for (int x = 0; x < padded.width(); ++x) {
                    indices[x] = palette_->indexOf(row[x]);
                }
            }
        } else {
            const std::uint8_t* source[] = {padded.constBits()};
            const int stride[] = {int(padded.bytesPerLine())};
            sws_scale(scaler_, source, stride, 0, padded.height(), frame_->data, frame_->linesize);
        }
        frame_->pts = nextFrame_++;
        takeLogged();
        result = avcodec_send_frame(codec_, frame_);
        if (result < 0) {
            return encodingError(result);
        }
        return writePackets();
    }

    bool failedWithThreads() const override
    {
        const bool threaded = format_ == VideoFormat::Mp4 || format_ == VideoFormat::WebM;
        return encodingFailed_ && threaded && codec_->thread_count > 1;
    }

    QString finish() override
    {
        int result = avcodec_send_frame(codec_, nullptr);
        if (result < 0) {
            return encodingError(result);
        }
        const QString reason = writePackets();
        if (!reason.isEmpty()) {
            return reason;
        }
        result = av_write_trailer(muxer_);
        trailerWritten_ = true;
        avio_flush(io_);
        if (result < 0 || io_->error < 0 || writeFailed_) {
            return writeError(result < 0 ? result : io_->error);
        }
        // The muxer writes no comments: this one goes in front of the GIF's last byte, its trailer.
        const QByteArray ending = gifComment_ + '\x3b';
        if (!gifComment_.isEmpty() && !bytes_.write(end_ - 1, ending.constData(), ending.size())) {
            return bytes_.failure();
        }
        return QString();
    }

private:
    int crfOr(int fallback, int most) const { return crf_ < 0 ? fallback : std::min(crf_, most); }

    int openEncoder(const AVCodec* encoder, int fps, int threads)
    {
        const Codec codec = codecFor(format_);
        codec_ = avcodec_alloc_context3(encoder);
        if (codec_ == nullptr) {
            return AVERROR(ENOMEM);
        }
        QSize encoded = size_;
        if (codec.pixelFormat == AV_PIX_FMT_YUV420P) {
            encoded = QSize((size_.width() + 1) / 2 * 2, (size_.height() + 1) / 2 * 2);
        }
        codec_->width = encoded.width();
        codec_->height = encoded.height();
        codec_->time_base = AVRational{1, fps};
        codec_->framerate = AVRational{fps, 1};
        codec_->pix_fmt = codec.pixelFormat;
        codec_->thread_count = std::clamp(threads, 1, 16);
        if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) {
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        AVDictionary* options = nullptr;
        if (format_ == VideoFormat::Mp4) {
            codec_->gop_size = std::max(fps * 2, 2);
            av_dict_set(&options, "crf", QByteArray::number(crfOr(DefaultH264Crf, MaxH264Crf)).constData(), 0);
            av_dict_set(&options, "preset", "fast", 0);
            // Each of x264's frame threads and look-ahead frames holds pictures of its own: a few of each keep
            // a large journey's memory in bounds at little cost in speed.
            codec_->thread_count = std::min(codec_->thread_count, 8);
            if (!framesAhead_) {
                // Otherwise every frame thread and look-ahead frame holds a picture with its half-pel planes, about
                // 4 bytes a pixel each: 3 GB at scale 8 after 40 frames, 9 GB at scale 16. Slices share one frame
                // among the threads, and no frame waits ahead or for a later one.
                av_dict_set(&options, "x264-params", "rc-lookahead=0:sync-lookahead=0:bframes=0:sliced-threads=1", 0);
            } else {
                av_dict_set(&options, "x264-params", "rc-lookahead=20", 0);
            }
        } else if (format_ == VideoFormat::WebM) {
            codec_->bit_rate = 0;
            av_dict_set(&options, "crf", QByteArray::number(crfOr(DefaultVp9Crf, MaxVp9Crf)).constData(), 0);
            av_dict_set(&options, "deadline", "good", 0);
            av_dict_set(&options, "cpu-used", "4", 0);
            av_dict_set(&options, "row-mt", "1", 0);
            if (!framesAhead_) {
                // libvpx keeps 25 frames to look ahead for its hidden reference frames, at scale 16 several GB from
                // the first frame on.
                av_dict_set(&options, "lag-in-frames", "0", 0);
                av_dict_set(&options, "auto-alt-ref", "0", 0);
            }
        } else if (format_ == VideoFormat::AnimatedPng) {
            // Zlib's fastest level costs a few percent of size and saves most of the time.
            codec_->compression_level = 1;
        }
        if (codec.pixelFormat == AV_PIX_FMT_YUV420P) {
            codec_->colorspace = AVCOL_SPC_SMPTE170M;
            codec_->color_primaries = AVCOL_PRI_SMPTE170M;
            codec_->color_trc = AVCOL_TRC_SMPTE170M;
            codec_->color_range = AVCOL_RANGE_MPEG;
        }
        const int result = avcodec_open2(codec_, encoder, &options);
        av_dict_free(&options);
        return result;
    }

    QString open(int fps, const QByteArray& description)
    {
        av_log_set_callback(keepErrors);
        takeLogged();
        const Codec codec = codecFor(format_);
        const AVCodec* encoder = nullptr;
        for (const char* name : codec.encoders) {
            encoder = encoder != nullptr ? encoder : avcodec_find_encoder_by_name(name);
        }
        if (encoder == nullptr) {
            encoder = avcodec_find_encoder(codec.fallback);
        }
        if (encoder == nullptr) {
            return QCoreApplication::translate("VideoFile", "this build of libavcodec has no %1 encoder")
                .arg(QLatin1String(codec.encoders[0]));
        }
        int result = avformat_alloc_output_context2(&muxer_, nullptr, codec.muxer, nullptr);
        if (result < 0) {
            return QCoreApplication::translate("VideoFile", "no %1 muxer: %2")
                .arg(QLatin1String(codec.muxer), errorText(result));
        }
        // An encoder's threads start as it opens (x264) or at its first frames (VP9), and the system may give
        // none of them: one alone writes the video, in more time.
        result = openEncoder(encoder, fps, threads_);
        if (result < 0 && threads_ > 1) {
            avcodec_free_context(&codec_);
            takeLogged();
            result = openEncoder(encoder, fps, 1);
        }
        if (result < 0) {
            return QCoreApplication::translate("VideoFile", "cannot start the %1 encoder: %2")
                .arg(QLatin1String(encoder->name), errorText(result));
        }
        stream_ = avformat_new_stream(muxer_, nullptr);
        stream_->time_base = codec_->time_base;
        avcodec_parameters_from_context(stream_->codecpar, codec_);

        constexpr int BufferSize = 1 << 16;
        auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
        io_ = avio_alloc_context(buffer, BufferSize, 1, this, nullptr, &FfmpegVideoFile::writeBytes,
                                 &FfmpegVideoFile::seekBytes);
        muxer_->pb = io_;
        AVDictionary* muxerOptions = nullptr;
        // Animations play on and on, as pictures in a page do.
        if (format_ == VideoFormat::AnimatedPng) {
            av_dict_set(&muxerOptions, "plays", "0", 0);
        } else if (format_ == VideoFormat::Gif) {
            av_dict_set(&muxerOptions, "loop", "0", 0);
        }
        if (!description.isEmpty() && format_ != VideoFormat::Gif) {
            // MP4 keeps it as its iTunes-style comment, WebM as a COMMENT tag; both read back as "comment".
            av_dict_set(&muxer_->metadata, "comment", description.constData(), 0);
        }
        result = avformat_write_header(muxer_, &muxerOptions);
        av_dict_free(&muxerOptions);
        if (result < 0) {
            return writeError(result);
        }
        headerWritten_ = true;

        frame_ = av_frame_alloc();
        frame_->format = codec_->pix_fmt;
        frame_->width = codec_->width;
        frame_->height = codec_->height;
        result = av_frame_get_buffer(frame_, 0);
        if (result < 0) {
            return errorText(result);
        }
        packet_ = av_packet_alloc();
        if (!palette_) {
            scaler_ = sws_getContext(codec_->width, codec_->height, AV_PIX_FMT_BGRA, codec_->width, codec_->height,
                                     codec_->pix_fmt, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr,
                                     nullptr, nullptr);
            if (scaler_ == nullptr) {
                return QCoreApplication::translate("VideoFile", "cannot convert the frames' pixels");
            }
        }
        return QString();
    }

    QString writePackets()
    {
        for (;;) {
            // A flush encodes the frames held back for a while before it writes: the stop is asked before each.
            if (bytes_.stopped()) {
                return bytes_.failure();
            }
            int result = avcodec_receive_packet(codec_, packet_);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
                return QString();
            }
            if (result < 0) {
                return encodingError(result);
            }
            if (packet_->duration == 0) {
                packet_->duration = 1;
            }
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            result = av_interleaved_write_frame(muxer_, packet_);
            if (result < 0 || writeFailed_) {
                return writeError(result);
            }
        }
    }

    QString encodingError(int result)
    {
        encodingFailed_ = true;
        return QCoreApplication::translate("VideoFile", "cannot encode: %1").arg(errorText(result));
    }

    QString writeError(int result) const
    {
        return writeFailed_ ? bytes_.failure()
                            : QCoreApplication::translate("VideoFile", "cannot write: %1").arg(errorText(result));
    }

    // libavformat writes through these, never to a path of its own: the bytes go where every file of the
    // programs goes, at the place the muxer has sought.
    static int writeBytes(void* opaque, WrittenBytes bytes, int size)
    {
        auto* self = static_cast<FfmpegVideoFile*>(opaque);
        if (!self->bytes_.write(self->at_, reinterpret_cast<const char*>(bytes), size)) {
            self->writeFailed_ = true;
            return AVERROR(EIO);
        }
        self->at_ += size;
        self->end_ = std::max(self->end_, self->at_);
        return size;
    }

    static std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence)
    {
        auto* self = static_cast<FfmpegVideoFile*>(opaque);
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return self->end_;
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += self->at_;
            break;
        case SEEK_END:
            offset += self->end_;
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (offset < 0) {
            return AVERROR(EINVAL);
        }
        self->at_ = offset;
        return offset;
    }

    VideoBytes& bytes_;
    std::int64_t at_ = 0; // where the next write goes
    std::int64_t end_ = 0;
    VideoFormat format_;
    QSize size_;
    int threads_; // libavcodec's own, from the programs' one count of cores
    int crf_; // -1 for the format's default
    bool framesAhead_; // x264's and libvpx's; without, they hold as few frames as they can
    std::optional<GifPalette> palette_;
    QByteArray gifComment_;
    QString error_;
    AVFormatContext* muxer_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    SwsContext* scaler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::int64_t nextFrame_ = 0;
    bool writeFailed_ = false;
    bool encodingFailed_ = false;
    bool headerWritten_ = false;
    bool trailerWritten_ = false;
};
}

extern "C" __attribute__((visibility("default"))) void IcebergOpenFfmpegVideoFile(const FfmpegVideoRequest& request,
                                                                                  OpenedVideoFile& opened)
{
    auto file = std::make_unique<FfmpegVideoFile>(request.bytes, request.format, request.size, request.fps,
                                                  request.paletteColours, request.description, request.threads,
                                                  request.encoding);
    if (!file->openError().isEmpty()) {
        opened = {nullptr, file->openError()};
        return;
    }
    opened = {std::move(file), QString()};
}
