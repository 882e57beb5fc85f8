#pragma once

#include "video/VideoFile.h"

class VideoBytes;

// Animated PNG, lossless, in the chunks and the packing of the PNG encoder: each frame stores the rectangle that
// changed since the one before and is packed on a thread of its own while the next ones are drawn (libavcodec's
// encoder compresses one frame at a time, several times over, and would hold a journey back).
OpenedVideoFile OpenAnimatedPngFile(VideoBytes& bytes, QSize size, int fps, const QByteArray& description);

// How many frames of the size are packed at once.
std::size_t AnimatedPngFramesPacked(QSize size);
