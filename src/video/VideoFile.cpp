#include "video/VideoFile.h"

#include "video/AnimatedPngFile.h"
#include "video/FfmpegVideoFile.h"
#include "video/WebpVideoFile.h"

OpenedVideoFile OpenVideoFile(const QString& path, VideoFormat format, QSize size, int fps,
                              const std::vector<QImage>& paletteSamples)
{
    if (format == VideoFormat::AnimatedPng) {
        return OpenAnimatedPngFile(path, size, fps);
    }
    if (format == VideoFormat::AnimatedWebP) {
        return OpenWebpVideoFile(path, size, fps);
    }
    return OpenFfmpegVideoFile(path, format, size, fps, paletteSamples);
}
