#pragma once

#include "surface/DrawingSurface.h"

#include <QPointF>

// The map's marker for a c at (x, y) in logical pixels of a size × size map drawn at a scale: its pixel where it
// is on the map; where it is beyond, an arrowhead at the map's edge, on the line from the middle towards c,
// pointing at it.
void DrawMapMarker(DrawingSurface& surface, QPointF at, int size, int scale);
