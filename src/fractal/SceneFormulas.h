#pragma once

#include "surface/BasePictures.h"
#include "surface/Colour.h"
#include "surface/RoundHalfEven.h"

#include <cmath>
#include <numbers>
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

// The stars: the same number at every scale, so that a poster's sky is the window's.
constexpr int StarCount = 150;

// At a scale K > 1 a star is a round dot about K pixels across, centred at its point: a dot of K × K pixels' area,
// so that the picture reduced to 1× shows it as bright as the 1× star's single pixel.
inline double StarRadius(int scale)
{
    return scale / std::sqrt(3.14159265358979323846);
}

// The part of pixel (px, py) that the dot at (x, y) covers, counted on an 8 × 8 grid of samples: the dot's smooth
// edge.
constexpr int StarSamples = 8;

inline double StarCoverage(float x, float y, double radius, int px, int py)
{
    int inside = 0;
    for (int sy = 0; sy < StarSamples; ++sy) {
        for (int sx = 0; sx < StarSamples; ++sx) {
            const double dx = px + (sx + 0.5) / StarSamples - double(x);
            const double dy = py + (sy + 0.5) / StarSamples - double(y);
            inside += dx * dx + dy * dy <= radius * radius ? 1 : 0;
        }
    }
    return double(inside) / (StarSamples * StarSamples);
}

// White laid over what the pixel shows, as much as the dot covers it.
inline Colour StarBlend(Colour below, double coverage)
{
    const auto channel = [coverage](int value) { return RoundHalfEven(value + (255.0 - value) * coverage); };
    return Rgb(channel(below.red()), channel(below.green()), channel(below.blue()));
}

// The sea's candidates: a from 100 to 600 and b from 225 to 670, in steps of 1/K.
constexpr int SeaFirstA = 100;
constexpr int SeaLastA = 600;
constexpr int SeaFirstB = 225;
constexpr int SeaLastB = 670;

// The last row of the sky band: every sea point lies below it.
constexpr double SeaTop = SkyBandRows - 1;

// A sea candidate (a, b) with its random jitter j; only those below the sky band are drawn.
//
// At 1× the wave's phase v spreads over the unit of height that a pixel covers, so the candidates of one row of
// pixels are shifted by much of the range of 30 sin(v), which scatters the green bands of b into speckle. At K a
// row covers 1/K of a unit: its candidates would share one phase, and the bands of b would line up row by row into
// stripes. So at K > 1 a second value k turns the phase by up to half a turn either way, and no row shares a phase
// with its candidates' place.
inline std::optional<ScenePoint> SeaPoint(double a, double b, float j, float k, int scale)
{
    const double u = 0.87 * (1.5 * a) - 0.5 * (2.0 * b) + 60.0;
    const double v = j + 0.7 * b + 0.5 * a + 90.0;
    const double phase = scale == 1 ? v : v + 2.0 * std::numbers::pi * (double(k) - 0.5);
    const double waveX = 250.0 + u + 30.0 * std::sin(phase);
    if (!(v - 255.0 > SeaTop)) {
        return std::nullopt;
    }
    const double w1 = std::cos(b / 5.0);
    const double w2 = std::sin(a / 30.0 + 15.0);
    const Colour colour = Rgb(0, RoundHalfEven(std::fabs(50.0 * w1)), RoundHalfEven(std::fabs(50.0 * w2 + 90.0)));
    return ScenePoint{float(waveX * scale), float((v - 255.0) * scale), colour};
}

// The random values a sea candidate draws: j, and at K > 1 then k.
inline int SeaRandomValues(int scale)
{
    return scale == 1 ? 1 : 2;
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

// Whether the step of a column at height n 0.6 / K mirrors in the water. The ice of a column is drawn at every
// step, K times as densely as at 1× where its points overlap anyway; the reflection, scattered over 8 units, only
// at the 1× heights, so that it covers as much of the sea as at 1× instead of K times as much.
inline bool ReflectedStep(int n, int scale)
{
    return n % scale == 0;
}

// The K steps of a group span 0.9 of a 1× pixel. Mirrored at the group's first step, a column's reflection falls on
// rows 0.9 K apart and on no others, so rows that far apart show the same columns and the reflection is hatched with
// that period. From this scale on, where those rows are more than three apart, the mirrored height is one of the
// group's steps at random.
constexpr int RandomMirrorScale = 4;

// Which of the groupSteps steps of a group (fewer than K at the top of a column) gives the reflection its height, as
// an offset from the group's first step. It is chosen by the first random value of the group's second step, which no
// reflection uses; the point keeps the random values of the group's first step.
inline int MirroredStepOffset(float chooser, int groupSteps, int scale)
{
    if (scale < RandomMirrorScale || groupSteps < 2) {
        return 0;
    }
    return int(double(chooser) * groupSteps);
}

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
