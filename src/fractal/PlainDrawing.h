#pragma once

#include "fractal/DrawingContext.h"
#include "surface/DrawingSurface.h"
#include "fractal/FractalParameters.h"

// The landscape drawn point by point from the formulas alone, on the calling thread, as the rules read: the
// reference that the fast renderers are held to: the same pixels but for a rare value on a rounding boundary, off
// by 1 in one channel. Slow by design.

void PlainJuliaPreview(DrawingSurface& Pic2, const FractalParameters& parameters, int scale);

// Stars, sea and iceberg, yielding after every column of the iceberg; it honours the context's stop, not its
// progress.
void PlainIcebergScene(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context);
void PlainIcebergLayer(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context);
