#pragma once

#include "tools/IndexedPicture.h"

// The moon of the scene: a full moon filling the picture, light grey highlands, darker grey maria and a few
// craters, black around the disc. Index 0 of its sixteen-entry palette is black, 1 to 15 run from dark to light.
IndexedPicture RenderFullMoon(int width, int height);
