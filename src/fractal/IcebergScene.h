#pragma once

#include "fractal/DrawingContext.h"
#include "surface/DrawingSurface.h"
#include "fractal/FractalParameters.h"

// The whole landscape over the scene's base picture, in this order: stars, sea, iceberg. It does not reset the
// surface; only the iceberg layer yields. Returns false when the context's stop ended it early.
bool DrawIcebergScene(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context);
