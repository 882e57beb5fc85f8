#pragma once

#include "tools/IndexedPicture.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// Reads a written file back through Qt's own image readers, as the program will, and lists every way in which it
// differs from what was meant to be written. An empty list means the file is right.
QStringList CheckBmpFile(const QString& path, const IndexedPicture& expected, int bitsPerPixel);
QStringList CheckIcoFile(const QString& path, const std::vector<IndexedPicture>& expected);

// The JPEG is lossy: pixels are compared only away from the sharp edges of the source, within tolerance.
QStringList CheckJpegFile(const QString& path, const QImage& source, int tolerance);
