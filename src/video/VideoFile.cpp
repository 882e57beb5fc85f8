#include "video/VideoFile.h"

#include "files/QuietLibraries.h"
#include "files/ReplacingFile.h"
#include "video/AnimatedPngFile.h"
#include "video/FfmpegVideoFile.h"
#include "video/VideoBytes.h"
#include "video/WebpVideoFile.h"

#include <QCoreApplication>

#include <cmath>
#include <optional>

namespace {
QString cannotWrite(const FileFailure& failure)
{
    return QCoreApplication::translate("VideoFile", "cannot write: %1").arg(FailureText(failure));
}

// Every write asks for the stop first, so that an encoder stopped in its flush fails at its next packet.
class FileBytes final : public VideoBytes {
public:
    FileBytes(ReplacingFile& file, const std::atomic<bool>* stop)
        : file_(file)
        , stop_(stop)
    {
    }

    bool write(qint64 offset, const char* data, qint64 size) override
    {
        if (failure_.failed()) {
            return false;
        }
        failure_ = stopped() ? FileFailure::of(FileFailure::Cause::Stopped) : file_.write(offset, data, size);
        return !failure_.failed();
    }

    bool stopped() const override { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }

    QString failure() const override
    {
        return cannotWrite(failure_.failed() ? failure_ : FileFailure::of(FileFailure::Cause::Stopped));
    }

private:
    ReplacingFile& file_;
    const std::atomic<bool>* stop_;
    FileFailure failure_;
};

// The encoder of the format writes into the replacing file; finishing commits it.
class ReplacingVideoFile final : public VideoFile {
public:
    ReplacingVideoFile(std::unique_ptr<ReplacingFile> file, VideoFormat format, const std::atomic<bool>* stop)
        : file_(std::move(file))
        , bytes_(*file_, stop)
    {
        if (format != VideoFormat::AnimatedPng && format != VideoFormat::AnimatedWebP) {
            quiet_.emplace();
        }
    }

    QString start(VideoFormat format, QSize size, int fps, const GifColours& paletteColours,
                  const QByteArray& description, const VideoEncoding& encoding)
    {
        OpenedVideoFile encoder;
        if (format == VideoFormat::AnimatedPng) {
            encoder = OpenAnimatedPngFile(bytes_, size, fps, description);
        } else if (format == VideoFormat::AnimatedWebP) {
            encoder = OpenWebpVideoFile(bytes_, size, fps, description, encoding);
        } else {
            encoder = OpenFfmpegVideoFile(bytes_, format, size, fps, paletteColours, description, encoding);
        }
        encoder_ = std::move(encoder.file);
        return encoder.error;
    }

    QString add(const QImage& frame) override { return encoder_->add(frame); }

    bool failedWithThreads() const override { return encoder_->failedWithThreads(); }

    QString finish() override
    {
        const QString reason = encoder_->finish();
        if (!reason.isEmpty()) {
            return reason;
        }
        // The stop is looked at up to the commit, after the sync that may wait for the disk; one that comes later
        // finds the video in its place.
        if (bytes_.stopped()) {
            return cannotWrite(FileFailure::of(FileFailure::Cause::Stopped));
        }
        if (const FileFailure failure = file_->finishWriting(); failure.failed()) {
            return cannotWrite(failure);
        }
        if (bytes_.stopped()) {
            return cannotWrite(FileFailure::of(FileFailure::Cause::Stopped));
        }
        if (const FileFailure failure = file_->commit(); failure.failed()) {
            return cannotWrite(failure);
        }
        return QString();
    }

private:
    // x264 writes its own errors ("x264 [error]: malloc of size ... failed") to standard error, past av_log, and
    // from its threads too, between the calls: from the encoder's start to its end it is kept off the terminal, as
    // the picture readers' is, beside the program's one line. Once a video, and ended last.
    std::optional<QuietLibraries> quiet_;
    std::unique_ptr<ReplacingFile> file_;
    FileBytes bytes_;
    // Destroyed first: a muxer not finished still writes its trailer as it goes.
    std::unique_ptr<VideoFile> encoder_;
};
}

OpenedVideoFile OpenVideoFile(std::unique_ptr<ReplacingFile> file, VideoFormat format, QSize size, int fps,
                              const GifColours& paletteColours, const QByteArray& description,
                              const std::atomic<bool>* stop, const VideoEncoding& encoding)
{
    auto video = std::make_unique<ReplacingVideoFile>(std::move(file), format, stop);
    if (const QString reason = video->start(format, size, fps, paletteColours, description, encoding);
        !reason.isEmpty()) {
        return {nullptr, reason};
    }
    return {std::move(video), QString()};
}

OpenedVideoFile OpenVideoFile(const QString& path, VideoFormat format, QSize size, int fps,
                              const GifColours& paletteColours, const QByteArray& description,
                              const std::atomic<bool>* stop, const VideoEncoding& encoding)
{
    auto file = std::make_unique<ReplacingFile>(path);
    if (const FileFailure failure = file->open(); failure.failed()) {
        return {nullptr, cannotWrite(failure)};
    }
    return OpenVideoFile(std::move(file), format, size, fps, paletteColours, description, stop, encoding);
}

qint64 VideoWriterMemory(VideoFormat format, QSize size, qint64 beside)
{
    const double pixels = double(size.width()) * size.height();
    // Bytes a pixel of a frame, and bytes however large the frames.
    double perPixel = 0;
    double fixed = 0;
    switch (format) {
    case VideoFormat::Mp4:
    case VideoFormat::WebM:
        perPixel = EncoderBytesPerPixel(format, VideoHoldsFramesAhead(format, size, beside));
        break;
    case VideoFormat::AnimatedWebP:
        perPixel = 14; // the frame before, and libwebp's copy, hash chain and references of a whole frame
        break;
    case VideoFormat::AnimatedPng:
        // Each frame packed at once holds its picture and its chunks, beside the encoder's strips.
        perPixel = 2.9 + 6.0 * double(AnimatedPngFramesPacked(size));
        break;
    case VideoFormat::Gif:
        perPixel = 8; // the indexed frame, the encoder's frame before and its packet, the muxer's packet
        fixed = double(qint64(48) << 20);
        break;
    }
    return qint64(std::ceil(pixels * perPixel + fixed));
}
