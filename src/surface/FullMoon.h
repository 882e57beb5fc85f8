#pragma once

#include "surface/TaskRunner.h"

#include <QImage>

// The moon of the scene: a full moon filling its picture, light grey highlands, darker grey maria and a few
// craters, black around the disc. The 1× picture is the asset made from this definition in fifteen shades; larger
// ones are drawn from it directly.

constexpr int FullMoonShades = 15;

// Brightness 0 (darkest shade) to 1 (lightest) of a point (u, v) on the unit disc, v up.
double FullMoonBrightness(double u, double v);

// The colour of a brightness, 0 to 1: from a blue-black grey to a pale greenish grey, as (red, green, blue) of
// 0 to 255 before rounding.
struct FullMoonShade {
    double red;
    double green;
    double blue;
};
FullMoonShade FullMoonColour(double brightness);

// The disc drawn at width × height pixels in continuous shades, its rim blended into black: a moon of K times the
// asset's size at K > 1. Its rows are tasks of rows, the same pixels on any number of threads.
QImage DrawFullMoon(int width, int height, const TaskRunner& rows);
