#pragma once

#include "surface/DrawingSurface.h"

#include <QtGlobal>

#include <optional>

// The scale K at which the window draws its three pictures: on a screen of device pixel ratio R, K = ⌈R⌉, so that
// each logical pixel has at least as many drawn pixels as the screen shows, and the pictures are shown at the
// window's logical size: pixel for pixel at whole ratios, smoothly reduced at fractional ones. Everything the user
// does stays in logical pixels.

// K for a ratio, unless a scale is forced: from 1 to MaxScale.
int DrawingScaleFor(qreal devicePixelRatio);

// A scale that holds whatever the screen: ICEBERG_SCALE=K in the environment or --scale K on the command line
// (K = 1 for a slow machine). None by default.
std::optional<int> ForcedDrawingScale();
void SetForcedDrawingScale(std::optional<int> scale);
// The environment's ICEBERG_SCALE, when it holds a scale from 1 to MaxScale.
std::optional<int> DrawingScaleFromEnvironment();

// Marks the logical pixel at (x, y) on a surface drawn at K: its K × K drawn pixels, in the surface's foreground.
void SetLogicalPoint(DrawingSurface& surface, float x, float y, int scale);

// The window's three surfaces with their base pictures at a scale: the map drawn from its definition, the preview
// black, the scene with its sky band and moon.
enum class WindowPicture { Map, Preview, Scene };
DrawingSurface MakeWindowSurface(WindowPicture picture, int scale);
