#pragma once

#include "surface/BasePictures.h"
#include "surface/Colour.h"
#include "surface/RoundHalfEven.h"

#include <cmath>
#include <optional>

// The landscape's rules point by point, as plain functions that read like the mathematics. The plain drawing is
// built from them alone and is what the fast renderers are held to. Every coordinate is computed in double
// precision, multiplied by the scale K, then made single precision.

struct ScenePoint {
    float x;
    float y;
    Colour colour;
};

// The preview is shifted so that z0 = 0 falls on the centre pixel (74, 74) of the 149-pixel area.
constexpr int PreviewOffset = 14;

// A preview grid point in the set, with m = |z20|^2: red grows about twice as fast as green and blue, and every
// channel saturates.
inline ScenePoint PreviewPoint(double X, double Y, double m, int scale)
{
    const double s = m * 10000.0 + 1.0;
    const Colour colour = Rgb(RoundHalfEven(s / 12.0), RoundHalfEven(s / 25.0), RoundHalfEven(s / 25.0));
    return {float((X + PreviewOffset) * scale), float((Y + PreviewOffset) * scale), colour};
}

// A star from two random values, x drawn first. The products are exact in double (640 K and 220 K take at most 14
// bits, a random value 24), and rounded once to float: what a single-precision product gives too, though 640 K r
// itself need not fit in a float.
inline ScenePoint StarPoint(float rx, float ry, int scale)
{
    return {float(640.0 * scale * rx), float(220.0 * scale * ry), Rgb(255, 255, 255)};
}

// The stars: this many times K².
constexpr int StarCount = 150;

// The sea's candidates: a from 100 to 600 and b from 225 to 670, in steps of 1/K.
constexpr int SeaFirstA = 100;
constexpr int SeaLastA = 600;
constexpr int SeaFirstB = 225;
constexpr int SeaLastB = 670;

// The last row of the sky band: every sea point lies below it.
constexpr double SeaTop = SkyBandRows - 1;

// A sea candidate (a, b) with its random jitter j; only those below the sky band are drawn.
inline std::optional<ScenePoint> SeaPoint(double a, double b, float j, int scale)
{
    const double u = 0.87 * (1.5 * a) - 0.5 * (2.0 * b) + 60.0;
    const double v = j + 0.7 * b + 0.5 * a + 90.0;
    const double waveX = 250.0 + u + 30.0 * std::sin(v);
    if (!(v - 255.0 > SeaTop)) {
        return std::nullopt;
    }
    const double w1 = std::cos(b / 5.0);
    const double w2 = std::sin(a / 30.0 + 15.0);
    const Colour colour = Rgb(0, RoundHalfEven(std::fabs(50.0 * w1)), RoundHalfEven(std::fabs(50.0 * w2 + 90.0)));
    return ScenePoint{float(waveX * scale), float((v - 255.0) * scale), colour};
}

// The iceberg's grid: X from 0 while X <= 150, Y from 0 while Y <= 100, each by repeated addition of the grid step
// divided by K.
constexpr double IcebergGridWidth = 150.0;
constexpr double IcebergGridDepth = 100.0;

// The relief of an in-set grid point of the iceberg, and the height of its column: none where top < 0.
inline double Relief(double m)
{
    return m * 10000.0 / 256.0 + 1.0;
}

inline double ColumnTop(double h)
{
    return 70.0 - 2.0 * h;
}

// The height i of a column rises by this, divided by the scale.
constexpr double ColumnRise = 0.6;

// One step of an ice column at height i: the reflection point, drawn first, and the ice point above the water.
// The random products are single precision.
struct IcebergStepPoints {
    ScenePoint reflection;
    ScenePoint ice;
};

inline IcebergStepPoints IcebergStep(double X, double Y, double h, double i, float r1, float r2, float r3, float r4,
                                     int scale)
{
    const double u = 0.87 * (1.5 * X) - 0.5 * (2.0 * Y) + 60.0;
    const double v = i + 0.7 * Y + 0.5 * X + 120.0;
    const double w1 = std::cos((v - 1.23 * u) / 3.0);
    const double w2 = std::sin((u + 0.75 * v) / 25.0 + 20.0);
    const Colour reflection
        = Rgb(RoundHalfEven(std::fabs((2.8 * h + 2.5 * i) * 0.4) + double(15.0f * r2)),
              RoundHalfEven(double(15.0f * r3) + std::fabs((3.3 * h + 2.5 * i) * 0.5) + std::fabs(15.0 * w1)),
              RoundHalfEven(30.0 + std::fabs(3.0 * h + 4.0 * i) * 0.48 + std::fabs(70.0 * w2) + double(15.0f * r4)));
    const double iceV = -i + 0.7 * Y + 0.5 * X + 120.0;
    const Colour ice = Rgb(RoundHalfEven(80.0 + std::fabs((2.8 * h + 2.5 * i) * 0.7)),
                           RoundHalfEven(110.0 + std::fabs((3.3 * h + 2.5 * i) * 0.7)),
                           RoundHalfEven(120.0 + std::fabs(3.0 * h + 4.0 * i) * 0.9));
    return {
        {float((5.0 * u - 104.0 + double(8.0f * r1)) * scale), float(1.5 * v * scale), reflection},
        {float((5.0 * u - 100.0) * scale), float(1.5 * iceV * scale), ice},
    };
}
