#pragma once

#include "surface/DrawingSurface.h"
#include "surface/UniformRandom.h"

// 150 white stars anywhere in the top 220 K rows, over the sky band and the moon, those at x >= 613 K outside: at
// 1× single pixels, at a scale K > 1 round dots about K pixels across with a smooth edge over what lies below.
void DrawStars(DrawingSurface& Picture1, UniformRandomSequence& random, int scale);
