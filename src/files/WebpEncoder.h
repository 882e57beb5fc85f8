#pragma once

#include <QIODevice>
#include <QImage>

// WebP's own limit on each side of a picture.
constexpr int WebpLargestSide = 16383;

enum class WebpResult { Written, OutOfMemory, Failed };

// Lossy at quality 75, as Qt's own WebP writer. The encoder reads the picture's pixels where they are and writes
// to device as it goes, so that a poster is held once, not three times.
WebpResult WriteWebp(QIODevice& device, const QImage& picture);
