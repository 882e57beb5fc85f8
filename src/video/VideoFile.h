#pragma once

#include "video/GifPalette.h"

#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// The formats a journey is written in, chosen by the file's suffix.
enum class VideoFormat {
    Mp4, // H.264
    WebM, // VP9
    Gif, // one palette for the whole animation, from sample frames
    AnimatedPng, // lossless
    AnimatedWebP, // lossless
};

// The format for the suffix of path (.mp4, .webm, .gif, .apng or .png, .webp; any case), or nothing.
std::optional<VideoFormat> VideoFormatFor(const QString& path);

// The suffixes as "apng, gif, mp4, png, webp, webm".
QString VideoSuffixes();

// The suffix a video of the format is given: "mp4".
QString VideoSuffixOf(VideoFormat format);

// True for the formats whose frames come back exactly as they went in.
bool IsLosslessVideoFormat(VideoFormat format);

// The constant rate factors of H.264 and VP9 that a video is written at unless another is chosen: lower is finer
// and larger.
constexpr int DefaultH264Crf = 18;
constexpr int DefaultVp9Crf = 24;
constexpr int MaxH264Crf = 51;
constexpr int MaxVp9Crf = 63;

// The most a video may take while it is written, its frames being drawn one at a time.
constexpr qint64 VideoMemoryLimit = qint64(1) << 30;

// What x264 (MP4) and libvpx (WebM) hold at their peak, in bytes a pixel of a frame, as measured at scales 1 to 16,
// holding frames ahead or none: some thirty pictures with their half-pel planes, or a few; libvpx's pool of frames
// and its threads' buffers, with its 25 frames to look ahead or without.
constexpr double EncoderBytesPerPixel(VideoFormat format, bool framesAhead)
{
    if (format == VideoFormat::Mp4) {
        return framesAhead ? 144 : 36;
    }
    return framesAhead ? 165 : 80;
}

// Whether MP4 and WebM are encoded holding frames ahead, with beside bytes held by the process besides the writer:
// only where the video so encoded keeps within VideoMemoryLimit. Otherwise they hold none, a few frames at any
// length, at some cost in size. Inline, since the FFmpeg module's encoders take it too, so that what they hold and
// what is counted for them cannot part.
inline bool VideoHoldsFramesAhead(VideoFormat format, QSize size, qint64 beside)
{
    const double pixels = double(size.width()) * size.height();
    return beside + qint64(std::ceil(pixels * EncoderBytesPerPixel(format, true))) <= VideoMemoryLimit;
}

// How a video is encoded where its format leaves a choice; the defaults write every video as it always was.
struct VideoEncoding {
    int crf = -1; // of H.264 or VP9, 0 to the format's most; -1 for the format's default
    bool lossyWebP = false; // an animated WebP in lossy frames, at webpQuality (0 to 100), rather than lossless
    int webpQuality = 80;
    int threads = 0; // the encoder's own, at most; 0 for one a core
    qint64 beside = 0; // bytes the process holds besides the writer, for VideoHoldsFramesAhead
};

// What a writer of the format holds at its peak for frames of the size, besides the frame it is given, in bytes, as
// measured at scales 1 to 16 (the README's journeys): x264 and libvpx their pictures of reference and the frames they
// hold ahead, the lossless formats the frame before and what their encoders pack, a GIF its indexed frame and the
// nearest colours it has found. beside decides whether MP4 and WebM hold frames ahead (VideoHoldsFramesAhead).
qint64 VideoWriterMemory(VideoFormat format, QSize size, qint64 beside);

class ReplacingFile;

// An animation being written: frames go in one after the other, all of the size it was opened with. The file
// takes its place only on finish(); destroyed before, it leaves nothing behind.
class VideoFile {
public:
    virtual ~VideoFile() = default;

    // The reason on failure, empty on success.
    virtual QString add(const QImage& frame) = 0;
    virtual QString finish() = 0;

    // After a failure of add() or finish(): the encoder failed while it had threads of its own, which the system
    // may not have given (they start with its first frames). A video opened again with one may be written.
    virtual bool failedWithThreads() const { return false; }
};

// Why a frame does not go into a video of the given size, empty when it does. Inline, since the writers in the
// FFmpeg module take it too.
inline QString FrameSizeProblem(QSize frame, QSize video)
{
    if (frame == video) {
        return QString();
    }
    return QCoreApplication::translate("VideoFile", "a frame of %1 x %2 in a video of %3 x %4")
        .arg(frame.width())
        .arg(frame.height())
        .arg(video.width())
        .arg(video.height());
}

struct OpenedVideoFile {
    std::unique_ptr<VideoFile> file;
    QString error; // one line; empty when file is set
};

// The video's bytes go to file, a ReplacingFile already opened (so that a name that cannot be written is told
// before anything is drawn) and taken over. paletteColours, counted in a few frames spread over the animation, choose a
// GIF's colours; the other formats ignore them. Sizes that 4:2:0 formats cannot hold are padded by repeating the last
// column and row. description, a text of a few KB at most (the journey of the frames), goes into the file's
// metadata: the container's comment for MP4 and WebM, a comment extension for GIF, a "Description" text chunk for
// animated PNG, XMP for WebP. Once stop is set, no more bytes are written and finish() commits nothing, the
// encoders' last flush included; a stop that comes during the commit finds the video in its place.
OpenedVideoFile OpenVideoFile(std::unique_ptr<ReplacingFile> file, VideoFormat format, QSize size, int fps,
                              const GifColours& paletteColours = {}, const QByteArray& description = {},
                              const std::atomic<bool>* stop = nullptr, const VideoEncoding& encoding = {});

// The same, opening the file at path first.
OpenedVideoFile OpenVideoFile(const QString& path, VideoFormat format, QSize size, int fps,
                              const GifColours& paletteColours = {}, const QByteArray& description = {},
                              const std::atomic<bool>* stop = nullptr, const VideoEncoding& encoding = {});
