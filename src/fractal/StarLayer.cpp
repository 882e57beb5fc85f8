#include "StarLayer.h"

#include "UniformRandom.h"

void DrawStars(DrawingSurface& Picture1)
{
    for (int star = 0; star < StarCount; ++star) {
        // Two statements, so that x takes its random value before y.
        const float x = 640.0f * UniformRandom();
        const float y = 220.0f * UniformRandom();
        SetPoint(Picture1, x, y, Rgb(255, 255, 255));
    }
}
