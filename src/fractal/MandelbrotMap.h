#pragma once

#include "engine/ColumnDrawing.h"
#include "fractal/MapView.h"

#include <QImage>

// The map picture: the Mandelbrot set in solid red, the outside dark red with a glow along the boundary that
// fades to black towards the corners. Pixel (px, py) shows c = MapToParameter(px, py, size, size); at a scale K
// the picture is K times the window's map and its glow as wide in the window's pixels.
QImage RenderMandelbrotMap(int size, int scale = 1);

// The same picture of a part of the plane, in the same colours, with the escape count of the view, its rows on the
// workers at a priority; the whole view is the map above.
QImage RenderMandelbrotMap(int size, int scale, const MapView& view,
                           int priority = DrawingPriority::OutermostWindowDrawing);

// The map at a scale K: the asset at 1, drawn from its definition at K times its size above.
QImage MapPictureAt(int scale);

// The estimated distance from c to the Mandelbrot set in the plane, as the map's glow reckons it; 0 for a c that the
// map shows in the set.
double DistanceToMandelbrotSet(const ParameterPoint& c);
