#pragma once

#include "video/VideoFile.h"

class VideoBytes;

// Animated WebP through libwebp's animation encoder, lossless.
OpenedVideoFile OpenWebpVideoFile(VideoBytes& bytes, QSize size, int fps, const QByteArray& description);
