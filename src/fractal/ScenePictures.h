#pragma once

#include "engine/ColumnDrawing.h"
#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <functional>
#include <optional>

// The pictures at a scale K, each on a fresh surface and the scene with a random sequence of its own: from the
// start, as a new process draws them after its first click, or from where the window's scene began, so that a
// poster has the window's stars. What iceberg-render writes, and the window's posters. They may be drawn on any
// thread; the parameters are copied.

// std::bad_alloc when the memory is not there.
QImage DrawPreviewPicture(FractalParameters parameters, int scale);

// The memory that drawing and writing a picture of the size takes at its peak, in bytes: the picture itself, as
// much again for the drawing's buffers and the encoder (a scene at scale 16, 280 MB, peaks at 430 MB), and the
// workers' stacks and allocators, which count against a limit on the address space.
constexpr qint64 PictureMemoryNeed(QSize size)
{
    constexpr qint64 Workers = qint64(128) << 20;
    return 2 * qint64(size.width()) * size.height() * 4 + Workers;
}

// Asked of the system at once and given back: whether that much memory is there now.
bool MemoryAvailable(qint64 bytes);

// Whole megabytes, rounded up, as a message that memory is short tells a need: never less than was asked for.
constexpr qint64 MegabytesUp(qint64 bytes)
{
    return (bytes + (1 << 20) - 1) >> 20;
}

// Nothing when stop ends it early; progress, 0 to 1, is reported from the calling thread. Before it starts, the
// memory that the picture needs is asked of the system: std::bad_alloc when it is not there, as later.
std::optional<QImage> DrawScenePicture(FractalParameters parameters, int scale, UniformRandomSequence start = {},
                                       const std::atomic<bool>* stop = nullptr,
                                       const std::function<void(double)>& progress = {},
                                       int priority = DrawingPriority::Poster);
