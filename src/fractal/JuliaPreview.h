#pragma once

#include "DrawingSurface.h"
#include "FractalParameters.h"

// The preview is shifted so that z0 = 0 falls on the centre pixel (74, 74) of the 149-pixel area.
constexpr int PreviewOffset = 14;

// Resets the preview surface and paints the filled Julia set for the current c, column by column from the
// left. Only points that stay bounded are painted. It never yields.
void DrawJuliaPreview(DrawingSurface& Pic2, const FractalParameters& parameters);
