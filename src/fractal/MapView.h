#pragma once

#include "fractal/FractalParameters.h"

#include <utility>

// The part of the plane that the map shows: a square from (left, top) down and to the right, span wide. The whole
// map, the default, is the map picture's region, and its mapping is MapToParameter's, operation for operation.
struct MapView {
    static constexpr double WholeLeft = -2.0;
    static constexpr double WholeTop = 1.25;
    static constexpr double WholeSpan = 2.5;
    // Deeper, a map pixel nears the doubles' resolution around the set.
    static constexpr double MinSpan = WholeSpan / 4294967296.0;

    double left = WholeLeft;
    double top = WholeTop;
    double span = WholeSpan;

    bool isWhole() const { return span == WholeSpan && left == WholeLeft && top == WholeTop; }
    double zoom() const { return WholeSpan / span; }

    // Pixel (x, y) of a size × size map, and back; not rounded and not kept inside the map.
    ParameterPoint toParameter(double x, double y, int size) const
    {
        return {left + (x * span) / size, top - (y * span) / size};
    }
    std::pair<double, double> toMap(const ParameterPoint& c, int size) const
    {
        return {(c.Cx - left) * size / span, (top - c.Cy) * size / span};
    }

    // Zoomed by factor (above 1 in, below out) with the point under pixel (x, y) kept under it, as far as the whole
    // map allows: never wider than it nor beyond it, and exactly the whole map once as wide.
    MapView zoomedAround(double x, double y, int size, double factor) const;
    // Moved so that what was under pixel (x, y) comes under (x + dx, y + dy), kept inside the whole map.
    MapView panned(double dx, double dy, int size) const;

    // The escape count that keeps the boundary sharp at this zoom: the whole map's, and more as the pixels shrink.
    int maxIterations() const;
};
