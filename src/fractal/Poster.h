#pragma once

#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <optional>

// The pictures at a scale K, each on a fresh surface and the scene with a random sequence of its own: from the
// start, as a new process draws them after its first click, or from where the window's scene began, so that a
// poster has the window's stars. What iceberg-render writes, and the window's posters. They may be drawn on any
// thread; the parameters are copied.

QImage DrawPreviewPicture(FractalParameters parameters, int scale);

// Nothing when stop ends it early; progress, 0 to 1, is reported from the calling thread.
std::optional<QImage> DrawScenePicture(FractalParameters parameters, int scale, UniformRandomSequence start = {},
                                       const std::atomic<bool>* stop = nullptr,
                                       const std::function<void(double)>& progress = {});
