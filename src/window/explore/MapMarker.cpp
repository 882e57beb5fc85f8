/*
 * Marks c on the map with one point, or with an arrowhead of nine points at the edge when c lies
 * outside.
 */
#include "window/explore/MapMarker.h"

#include "window/DrawingScale.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int ArrowLength = 4; // pixels of each wing behind the tip
constexpr double WingSpread = 0.8; // sideways per pixel back
}

void DrawMapMarker(DrawingSurface& surface, QPointF at, int size, int scale)
{
    if (at.x() >= 0.0 && at.y() >= 0.0 && at.x() < size && at.y() < size) {
        SetLogicalPoint(surface, float(at.x()), float(at.y()), scale);
        return;
    }
    const double half = size / 2.0;
    const double dx = at.x() - half;
    const double dy = at.y() - half;
    const double length = std::hypot(dx, dy);
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(length > 0.0) || !std::isfinite(length)) {
        return;
    }
    // The tip stays a pixel inside the edge, so that the whole arrowhead shows.
    const double reach = half - 1.5;
    // The nearer edge decides. For size 200 and c at (400, 100), half is 100 and reach 98.5, so
    // stretch is 98.5 / 300 and the tip (198.5, 100); the last wing points are (194.5, 103.2) and
    // (194.5, 96.8).
    const double stretch = std::min(std::abs(dx) > 0.0 ? reach / std::abs(dx) : INFINITY,
                                    std::abs(dy) > 0.0 ? reach / std::abs(dy) : INFINITY);
    const QPointF tip(half + dx * stretch, half + dy * stretch);
    const QPointF along(dx / length, dy / length);
    const QPointF across(-along.y(), along.x());
    const auto mark = [&](QPointF point) {
        // Near a corner a wing can leave the map; clamping keeps it on the edge.
        SetLogicalPoint(surface, float(std::clamp(point.x(), 0.0, size - 1.0)),
                        float(std::clamp(point.y(), 0.0, size - 1.0)), scale);
    };
    mark(tip);
    for (int back = 1; back <= ArrowLength; ++back) {
        mark(tip - along * back + across * (back * WingSpread));
        mark(tip - along * back - across * (back * WingSpread));
    }
}
