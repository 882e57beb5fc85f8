#include "fractal/SurprisePoint.h"

#include "fractal/EscapeTest.h"
#include "fractal/MandelbrotMap.h"

#include <cmath>
#include <numbers>

namespace {
// Outside the set, but no farther than this from it: further out the Julia set is dust that twenty steps show
// as a few specks.
constexpr double MaxDistance = 0.004;
// Enough ice for an iceberg that fills a good part of the scene.
constexpr double MinIceShare = 0.02;
// Near a centre, the first of these that comes out good; few, since a small disc may hold no boundary at all.
constexpr int MaxCandidatesNear = 400;
// Every candidate is cheap; this many are enough for a boundary of any shape, and bound the time of a bad luck.
constexpr int MaxCandidates = 200000;
// The grid that IceShare samples: every other grid point of the square the iceberg's grid begins in.
constexpr int ShareGridEnd = 120;
constexpr int ShareGridStride = 2;
}

double IceShare(const ParameterPoint& c)
{
    const FractalParameters parameters{c.Cx, c.Cy, HighQualityStep};
    int kept = 0;
    int tested = 0;
    for (int Y = 0; Y < ShareGridEnd; Y += ShareGridStride) {
        for (int X = 0; X < ShareGridEnd; X += ShareGridStride) {
            kept += EscapeTest(parameters, X, Y).inSet;
            ++tested;
        }
    }
    return double(kept) / tested;
}

ParameterPoint SurprisePoint(std::mt19937_64& random)
{
    std::uniform_real_distribution<double> real(-2.0, 0.5);
    std::uniform_real_distribution<double> imaginary(-1.25, 1.25);
    ParameterPoint last{0.0, 0.0};
    for (int candidate = 0; candidate < MaxCandidates; ++candidate) {
        const ParameterPoint c{real(random), imaginary(random)};
        const double distance = DistanceToMandelbrotSet(c);
        if (distance > 0.0 && distance <= MaxDistance) {
            last = c;
            if (IceShare(c) >= MinIceShare) {
                return c;
            }
        }
    }
    // Never met in practice; the last point near the boundary is still a landscape of its kind.
    return last;
}

ParameterPoint SurprisePointNear(const ParameterPoint& centre, double radius, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    ParameterPoint first{centre};
    for (int candidate = 0; candidate < MaxCandidatesNear; ++candidate) {
        // Uniform over the disc.
        const double distanceOut = radius * std::sqrt(unit(random));
        const double angle = 2.0 * std::numbers::pi * unit(random);
        const ParameterPoint c{centre.Cx + distanceOut * std::cos(angle), centre.Cy + distanceOut * std::sin(angle)};
        if (candidate == 0) {
            first = c;
        }
        const double distance = DistanceToMandelbrotSet(c);
        if (distance > 0.0 && distance <= MaxDistance && IceShare(c) >= MinIceShare) {
            return c;
        }
    }
    return first;
}
