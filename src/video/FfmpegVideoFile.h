#pragma once

#include "video/VideoFile.h"

// MP4, WebM, GIF and animated PNG through libavformat and libavcodec. FFmpeg's libraries and theirs, some hundred
// and thirty, take 40 ms to load and link: they live in a module of their own, loaded at the first video, so that
// a still or a frames folder never pays for them.
OpenedVideoFile OpenFfmpegVideoFile(const QString& path, VideoFormat format, QSize size, int fps,
                                    const std::vector<QImage>& paletteSamples);

// What crosses into the module.
struct FfmpegVideoRequest {
    QString path;
    VideoFormat format;
    QSize size;
    int fps;
    const std::vector<QImage>& paletteSamples;
};
using OpenFfmpegVideoFileFunction = void(const FfmpegVideoRequest& request, OpenedVideoFile& opened);
inline constexpr char OpenFfmpegVideoFileSymbol[] = "IcebergOpenFfmpegVideoFile";
