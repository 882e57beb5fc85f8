/*
 * Steps the marker by whole pixels and clamps it to the map.
 */
#include "window/MapMarkerStep.h"

#include <algorithm>
#include <cmath>

QPointF MapMarkerStep(const std::optional<QPointF>& marker, const ParameterPoint& c, QSize map, int dx, int dy)
{
    QPointF from;
    if (marker) {
        from = *marker;
    } else {
        const auto [x, y] = ParameterToMap(c, map.width(), map.height());
        // Whole pixels, as 57.8 counts as pixel 57.
        from = QPointF(std::floor(x), std::floor(y));
    }
    // On a map 200 wide, a step right from 199 stays at 199.
    return QPointF(std::clamp(from.x() + dx, 0.0, double(map.width() - 1)),
                   std::clamp(from.y() + dy, 0.0, double(map.height() - 1)));
}
