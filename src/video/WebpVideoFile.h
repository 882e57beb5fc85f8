#pragma once

#include "video/VideoFile.h"

class VideoBytes;

// Animated WebP, lossless unless the encoding asks for lossy frames: each frame the rectangle that changed since
// the one before, encoded by libwebp and written as it comes, so that the memory stays the same at any length.
OpenedVideoFile OpenWebpVideoFile(VideoBytes& bytes, QSize size, int fps, const QByteArray& description,
                                  const VideoEncoding& encoding = {});
