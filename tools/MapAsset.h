#pragma once

#include "fractal/MandelbrotMap.h"

#include <QByteArray>
#include <QImage>

// Baseline (not progressive) JPEG at a quality high enough that flat areas keep their colour.
QByteArray MandelbrotMapJpeg(const QImage& map);
