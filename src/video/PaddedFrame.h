#pragma once

#include <QImage>
#include <QSize>

// The picture as RGB32 in a frame of at least its size, the space to the right and below filled with copies of
// its last column and row, so that a codec's blocks at the edge see no seam.
QImage PaddedFrame(const QImage& picture, QSize frame);
