#pragma once

#include "video/VideoFile.h"

class VideoBytes;

// MP4, WebM, GIF and animated PNG through libavformat and libavcodec. FFmpeg's libraries and theirs, some hundred
// and thirty, take 40 ms to load and link: they live in a module of their own, loaded at the first video, so that
// a still or a frames folder never pays for them.
OpenedVideoFile OpenFfmpegVideoFile(VideoBytes& bytes, VideoFormat format, QSize size, int fps,
                                    const GifColours& paletteColours, const QByteArray& description,
                                    const VideoEncoding& encoding = {});

// The comment that the container of an MP4, WebM or GIF carries, read through the same module; empty when there is
// none or the file does not read.
QByteArray ReadFfmpegVideoComment(const QString& path);

// What crosses into the module.
struct FfmpegVideoRequest {
    VideoBytes& bytes;
    VideoFormat format;
    QSize size;
    int fps;
    const GifColours& paletteColours;
    const QByteArray& description;
    int threads; // for the encoder's own threads
    const VideoEncoding& encoding;
};
using OpenFfmpegVideoFileFunction = void(const FfmpegVideoRequest& request, OpenedVideoFile& opened);
inline constexpr char OpenFfmpegVideoFileSymbol[] = "IcebergOpenFfmpegVideoFile";
using ReadVideoCommentFunction = void(const QString& path, QByteArray& comment);
inline constexpr char ReadVideoCommentSymbol[] = "IcebergReadVideoComment";
