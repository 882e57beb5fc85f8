#pragma once

#include "DrawingSurface.h"

constexpr int StarCount = 150;

// White stars anywhere in the top 220 rows, over the sky band and the moon; those at x >= 613 fall outside.
void DrawStars(DrawingSurface& Picture1);
