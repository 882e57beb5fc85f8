#pragma once

#include "video/VideoFile.h"

// MP4, WebM, GIF and animated PNG through libavformat and libavcodec.
OpenedVideoFile OpenFfmpegVideoFile(const QString& path, VideoFormat format, QSize size, int fps,
                                    const std::vector<QImage>& paletteSamples, const QByteArray& description);
