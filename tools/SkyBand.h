#pragma once

#include "tools/IndexedPicture.h"

// The night sky band over the scene: every pixel black, on a two-entry palette of black and white.
IndexedPicture RenderSkyBand(int width, int height);
