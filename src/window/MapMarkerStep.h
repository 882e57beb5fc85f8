#pragma once

#include "fractal/FractalParameters.h"

#include <QPointF>
#include <QSize>

#include <optional>

// Where an arrow key takes the map's marker: one pixel on from the marker, or from the pixel of c while the map
// has none, kept inside the map.
QPointF MapMarkerStep(const std::optional<QPointF>& marker, const ParameterPoint& c, QSize map, int dx, int dy);
