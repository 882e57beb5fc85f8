/*
 * Zooming and panning each build a new view from the pixel mapping, then pass it through one clamp
 * that keeps it inside the whole map; the view they are called on stays unchanged.
 */
#include "fractal/MapView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int WholeMapIterations = 4000;

MapView keptInside(MapView view)
{
    if (view.span >= MapView::WholeSpan) {
        return MapView{};
    }
    view.span = std::max(view.span, MapView::MinSpan);
    view.left = std::clamp(view.left, MapView::WholeLeft, MapView::WholeLeft + MapView::WholeSpan - view.span);
    // The square hangs down from top: at span 1.25, top may lie from 0 to 1.25.
    view.top = std::clamp(view.top, MapView::WholeTop - MapView::WholeSpan + view.span, MapView::WholeTop);
    return view;
}
}

MapView MapView::zoomedAround(double x, double y, int size, double factor) const
{
    const ParameterPoint fixed = toParameter(x, y, size);
    MapView zoomed;
    zoomed.span = std::max(span / factor, MinSpan);
    zoomed.left = fixed.Cx - (x * zoomed.span) / size;
    zoomed.top = fixed.Cy + (y * zoomed.span) / size;
    return keptInside(zoomed);
}

MapView MapView::panned(double dx, double dy, int size) const
{
    MapView moved = *this;
    moved.left -= (dx * span) / size;
    moved.top += (dy * span) / size;
    return keptInside(moved);
}

// Each halving of the pixels lets the orbits near the boundary linger longer before they escape.
int MapView::maxIterations() const
{
    // A zoom of 8 gives 4000 + 3000 = 7000.
    return WholeMapIterations + int(std::lround(1000.0 * std::log2(std::max(zoom(), 1.0))));
}
