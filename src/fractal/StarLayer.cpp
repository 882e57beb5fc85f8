/*
 * Takes two values from the caller's sequence for each star at every scale, so whatever draws from
 * it next starts at the same place. Above 1× a star is blended over the pixels already there, so
 * the layers below must be drawn first.
 */
#include "fractal/StarLayer.h"

#include "fractal/SceneFormulas.h"

#include <algorithm>
#include <cmath>

namespace {
void drawDot(DrawingSurface& Picture1, const ScenePoint& point, int scale)
{
    // The pixels the dot can touch, cut to the picture: at scale 4 the radius is about 2.26, so x
    // = 10.3 gives columns 8 to 12. Beyond the right edge left exceeds right and nothing is drawn.
    const double radius = StarRadius(scale);
    const int left = std::max(0, int(std::floor(point.x - radius)));
    const int right = std::min(Picture1.width() - 1, int(std::floor(point.x + radius)));
    const int top = std::max(0, int(std::floor(point.y - radius)));
    const int bottom = std::min(Picture1.height() - 1, int(std::floor(point.y + radius)));
    for (int py = top; py <= bottom; ++py) {
        for (int px = left; px <= right; ++px) {
            const double coverage = StarCoverage(point.x, point.y, radius, px, py);
            if (coverage > 0.0) {
                SetPoint(Picture1, float(px), float(py), StarBlend(Picture1.pixel(px, py), coverage));
            }
        }
    }
}
}

void DrawStars(DrawingSurface& Picture1, UniformRandomSequence& random, int scale)
{
    for (int star = 0; star < StarCount; ++star) {
        // Two statements, so that x takes its random value before y.
        const float rx = random.next();
        const float ry = random.next();
        const ScenePoint point = StarPoint(rx, ry, scale);
        if (scale == 1) {
            SetPoint(Picture1, point.x, point.y, point.colour);
        } else {
            drawDot(Picture1, point, scale);
        }
    }
}
