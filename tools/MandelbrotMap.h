#pragma once

#include <QByteArray>
#include <QImage>

// The map picture: the Mandelbrot set in solid red, the outside dark red with a glow along the boundary that
// fades to black towards the corners. Pixel (px, py) shows c = MapToParameter(px, py, size, size).
QImage RenderMandelbrotMap(int size);

// Baseline (not progressive) JPEG at a quality high enough that flat areas keep their colour.
QByteArray MandelbrotMapJpeg(const QImage& map);
