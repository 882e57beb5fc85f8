#pragma once

#include "fractal/DrawingContext.h"
#include "surface/DrawingSurface.h"
#include "fractal/FractalParameters.h"

// The iceberg over the scene: every grid point that stays bounded becomes a vertical column of ice, seen in an
// oblique projection, mirrored downward as a noisy reflection. It does not reset the surface. After every column
// it yields to the event loop when the context has a hand-over, where other handlers may change the parameters,
// the sequence or the surface; the rest of the layer uses what they leave. Returns false when stopped.
bool DrawIcebergLayer(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context);
