#pragma once

#include "surface/DrawingSurface.h"
#include "surface/UniformRandom.h"

// White stars anywhere in the top 220 K rows, over the sky band and the moon; 150 K² of them, those at
// x >= 613 K outside.
void DrawStars(DrawingSurface& Picture1, UniformRandomSequence& random, int scale);
