#pragma once

#include "DrawingSurface.h"
#include "FractalParameters.h"

// The whole landscape over the scene's base picture, in this order: stars, sea, iceberg. It does not reset the
// surface; only the iceberg layer yields.
void DrawIcebergScene(DrawingSurface& Picture1, const FractalParameters& parameters);
