#pragma once

#include "DrawingSurface.h"

// The last row of the 226-row sky band: every sea point lies below it.
constexpr double SeaTop = 225.0;

// Dark blue, green-banded waves below the sky band: 501 x 446 candidates, each with a random jitter, of which
// those that fall below the band are drawn. It never yields.
void DrawSea(DrawingSurface& Picture1);
