#pragma once

#include "surface/DrawingSurface.h"
#include "engine/ColumnDrawing.h"
#include "fractal/FractalParameters.h"

// Resets the preview surface and paints the filled Julia set for the current c, column by column from the left,
// on (150 K)² grid points K to a unit of the grid. Only points that stay bounded are painted. It never yields; its
// work goes to the workers with the priority given (see ColumnDrawing.h).
void DrawJuliaPreview(DrawingSurface& Pic2, const FractalParameters& parameters, int scale = 1,
                      int priority = DrawingPriority::OutermostWindowDrawing);
