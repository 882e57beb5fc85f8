#include "fractal/StarLayer.h"

#include "fractal/SceneFormulas.h"

void DrawStars(DrawingSurface& Picture1, UniformRandomSequence& random, int scale)
{
    for (int star = 0; star < StarCount * scale * scale; ++star) {
        // Two statements, so that x takes its random value before y.
        const float rx = random.next();
        const float ry = random.next();
        const ScenePoint point = StarPoint(rx, ry, scale);
        SetPoint(Picture1, point.x, point.y, point.colour);
    }
}
