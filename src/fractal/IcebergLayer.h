#pragma once

#include "DrawingSurface.h"
#include "FractalParameters.h"

// The iceberg over the scene: every grid point that stays bounded becomes a vertical column of ice, seen in an
// oblique projection, mirrored downward as a noisy reflection. It does not reset the surface. After every
// column it calls YieldToEvents(), where other handlers may change the parameters or draw on the same surface.
void DrawIcebergLayer(DrawingSurface& Picture1, const FractalParameters& parameters);

// Whether layers started from now on may compute columns ahead on a second thread; by default they do when the
// machine has two cores or more. The pictures, the random sequence and the yields are the same either way.
void UseHelperThreadForIceberg(bool use);
