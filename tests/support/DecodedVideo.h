/*
 * Turns a written video back into pictures and measures how near one picture is to another.
 * DecodeVideo passes names ending in .webp to DecodeWebpAnimation, which uses libwebp, and reads
 * the others with FFmpeg. Both report trouble in the result's error rather than by an exception,
 * so a caller looks there before trusting the frames. The frames can then go one by one to
 * PeakSignalToNoise, beside a still or the same frame of another video.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <webp/demux.h>

#include <QFile>
#include <QImage>
#include <QString>

#include <cmath>
#include <limits>
#include <vector>

// A video read back as its decoders give it: every frame as RGB32, and its length in seconds (0 when the file
// does not tell).
struct DecodedVideo {
    // In the order shown, each with pixels of its own that outlive the decoder.
    std::vector<QImage> frames;
    double seconds = 0.0;
    // Empty on success. Frames decoded before a failure stay in the list.
    QString error;
};

inline DecodedVideo DecodeWebpAnimation(const QString& path)
{
    DecodedVideo video;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        video.error = file.errorString();
        return video;
    }
    const QByteArray bytes = file.readAll();
    // Only points at bytes, which therefore have to live until the decoder is deleted.
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    // Blue first in memory is how Format_ARGB32 lies on a little-endian machine, so the pixels
    // need no reordering.
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) {
        video.error = QStringLiteral("not an animated WebP");
        return video;
    }
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    int timestamp = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* pixels = nullptr;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
            video.error = QStringLiteral("cannot decode a frame");
            break;
        }
        // Wraps the decoder's own buffer, which the next frame overwrites; the conversion below
        // makes the copy that is kept.
        QImage frame(pixels, int(info.canvas_width), int(info.canvas_height), int(info.canvas_width) * 4,
                     QImage::Format_ARGB32);
        video.frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
    }
    // Each timestamp is the end of its frame in milliseconds, so the last one is the whole length:
    // two frames of 100 ms end at 200, which gives 0.2.
    video.seconds = timestamp / 1000.0;
    WebPAnimDecoderDelete(decoder);
    return video;
}

inline DecodedVideo DecodeVideo(const QString& path)
{
    if (path.endsWith(QLatin1String(".webp"))) {
        return DecodeWebpAnimation(path);
    }
    DecodedVideo video;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0
        || avformat_find_stream_info(format, nullptr) < 0) {
        video.error = QStringLiteral("cannot open");
        // Serves both failures: a failed open leaves format null, which closing accepts, and a
        // failed search for streams leaves it open.
        avformat_close_input(&format);
        return video;
    }
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = stream < 0 ? nullptr : avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    if (codec == nullptr) {
        video.error = QStringLiteral("no decoder");
        avformat_close_input(&format);
        return video;
    }
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        // FFmpeg counts the duration in microseconds: 200000 becomes 0.2.
        video.seconds = double(format->duration) / AV_TIME_BASE;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // Has to come before the opening: H.264 in an MP4, for one, keeps there the headers its
    // decoder needs.
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Empties the decoder after each packet, since one packet may give no frame yet or several at
    // once. The loop ends when the decoder wants more input or has finished.
    const auto takeFrames = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            QImage image(frame->width, frame->height, QImage::Format_RGB32);
            // Source and target have the same size, so only the pixel format changes; the flags
            // keep the conversion's own rounding error small, as it would count against the
            // encoder in a comparison.
            SwsContext* scaler = sws_getContext(
                frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height, AV_PIX_FMT_BGRA,
                SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
            std::uint8_t* target[] = {image.bits()};
            const int stride[] = {int(image.bytesPerLine())};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
            sws_freeContext(scaler);
            video.frames.push_back(image);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
            avcodec_send_packet(context, packet);
            takeFrames();
        }
        // Packets of other streams are released here too, as each read hands over a new reference.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended. Without it, frames held back for
    // reordering would be missing from the end.
    avcodec_send_packet(context, nullptr);
    takeFrames();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return video;
}

enum class SignalChannels { Rgb, Luma };

// The peak signal-to-noise ratio in dB of decoded's top left part against the still: over the three colour
// channels, or over luma (BT.601 weights) as video codecs are usually measured.
inline double PeakSignalToNoise(const QImage& decoded, const QImage& still, SignalChannels channels)
{
    const auto luma = [](QRgb rgb) { return 0.299 * qRed(rgb) + 0.587 * qGreen(rgb) + 0.114 * qBlue(rgb); };
    double squares = 0.0;
    // The still sets the bounds: decoded may be larger, but not smaller.
    for (int y = 0; y < still.height(); ++y) {
        for (int x = 0; x < still.width(); ++x) {
            const QRgb a = decoded.pixel(x, y), b = still.pixel(x, y);
            if (channels == SignalChannels::Luma) {
                const double difference = luma(a) - luma(b);
                // Counted three times because the mean divides by three channels. A luma
                // difference of 2 everywhere adds 12 a pixel, a mean of 4, and so about 42.1 dB.
                squares += 3.0 * difference * difference;
                continue;
            }
            for (int difference : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                squares += double(difference) * difference;
            }
        }
    }
    const double mean = squares / (3.0 * still.width() * still.height());
    // Equal pictures would divide by zero; infinity passes any lower bound.
    return mean == 0.0 ? std::numeric_limits<double>::infinity() : 10.0 * std::log10(255.0 * 255.0 / mean);
}
