#include "video/VideoFile.h"

#include "video/AnimatedPngFile.h"
#include "video/FfmpegVideoFile.h"
#include "video/WebpVideoFile.h"

OpenedVideoFile OpenVideoFile(const QString& path, VideoFormat format, QSize size, int fps,
                              const std::vector<QImage>& paletteSamples, const QByteArray& description)
{
    if (format == VideoFormat::AnimatedPng) {
        return OpenAnimatedPngFile(path, size, fps, description);
    }
    if (format == VideoFormat::AnimatedWebP) {
        return OpenWebpVideoFile(path, size, fps, description);
    }
    return OpenFfmpegVideoFile(path, format, size, fps, paletteSamples, description);
}
