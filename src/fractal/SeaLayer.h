#pragma once

#include "fractal/DrawingContext.h"
#include "surface/DrawingSurface.h"

// Dark blue, green-banded waves below the sky band: (500 K + 1) x (445 K + 1) candidates, each with a random
// jitter, of which those that fall below the band are drawn. It never yields; returns false when stopped.
bool DrawSea(DrawingSurface& Picture1, const DrawingContext& context);
