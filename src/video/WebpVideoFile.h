#pragma once

#include "video/VideoFile.h"

// Animated WebP through libwebp's animation encoder, lossless.
OpenedVideoFile OpenWebpVideoFile(const QString& path, QSize size, int fps, const QByteArray& description);
