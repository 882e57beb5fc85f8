#pragma once

#include "tools/IndexedPicture.h"

// The moon asset: the moon's definition in fifteen shades of a sixteen-entry palette, index 0 black, 1 to 15 from
// dark to light.
IndexedPicture RenderFullMoon(int width, int height);
