#include "IcebergColumn.h"

#include "EscapeTest.h"
#include "RoundHalfEven.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {
constexpr double GridDepth = 100.0;
constexpr double ColumnRise = 0.6;
// h >= 1, so top = 70 - 2h never exceeds this.
constexpr double HighestTop = 68.0;

// The heights of a column, by repeated addition as the column's loop makes them, past the highest top.
struct RiseHeights {
    std::array<double, 128> values{};
    int count = 0;

    RiseHeights()
    {
        for (double i = 0.0; i <= HighestTop; i += ColumnRise) {
            values[std::size_t(count++)] = i;
        }
    }

    // How many heights lie at or below top: the steps of a column. None for a negative top, nor for NaN, which
    // the loop's test i <= top never passes either.
    int stepsUpTo(double top) const
    {
        if (!(top >= 0.0)) {
            return 0;
        }
        return int(std::upper_bound(values.begin(), values.begin() + count, top) - values.begin());
    }
};

const RiseHeights& Heights()
{
    static const RiseHeights heights;
    return heights;
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
}

bool SameColumnInput(const IcebergColumnInput& a, const IcebergColumnInput& b)
{
    return SameBits(a.X, b.X) && SameBits(a.parameters.Cx, b.parameters.Cx)
        && SameBits(a.parameters.Cy, b.parameters.Cy) && SameBits(a.parameters.GridStep, b.parameters.GridStep)
        && a.random == b.random;
}

int ScanIcebergColumn(const IcebergColumnInput& input, std::vector<IcebergGridPoint>& points)
{
    const RiseHeights& heights = Heights();
    points.clear();
    int steps = 0;
    const double rowStep = input.parameters.GridStep;
    for (double Y = 0.0; Y <= GridDepth; Y += rowStep) {
        const EscapeResult result = EscapeTest(input.parameters, input.X, Y);
        if (!result.inSet) {
            continue;
        }
        const double h = result.m * 10000.0 / 256.0 + 1.0;
        const double top = 70.0 - 2.0 * h;
        const int pointSteps = heights.stepsUpTo(top);
        if (pointSteps > 0) {
            points.push_back({Y, h, pointSteps, steps});
            steps += pointSteps;
        }
    }
    return steps;
}

std::size_t PlaceIcebergPoints(const IcebergColumnInput& input, PixelGrid grid, const IcebergGridPoint* first,
                               const IcebergGridPoint* last, PlacedPixel* out, PixelBounds& bounds)
{
    if (first == last) {
        return 0;
    }
    // The grid is a copy: the pixel stores below could alias its fields, so it would be read again at every point,
    // and from a cache line that the drawing thread may be writing.
    const RiseHeights& heights = Heights();
    const double X = input.X;
    UniformRandomSequence random = input.random;
    random.skip(std::uint64_t(first->firstStep) * RandomValuesPerStep);
    // Kept apart from the caller's bounds until the end: written through on every point, they would share a cache
    // line with what the other thread writes.
    PixelBounds placedBounds;
    std::size_t placed = 0;
    const auto place = [&](float x, float y, Colour colour) {
        int px;
        int py;
        if (grid.locate(x, y, px, py)) {
            out[placed++] = {grid.indexOf(px, py), colour.argb()};
            placedBounds.include(px, py);
        }
    };
    for (const IcebergGridPoint* point = first; point != last; ++point) {
        const double Y = point->Y;
        const double h = point->h;
        for (int step = 0; step < point->steps; ++step) {
            const double i = heights.values[std::size_t(step)];
            const double u = 0.87 * (1.5 * X) - 0.5 * (2.0 * Y) + 60.0;
            const double v = i + 0.7 * Y + 0.5 * X + 120.0;
            const float r1 = random.next();
            const float r2 = random.next();
            const float r3 = random.next();
            const double w1 = std::cos((v - 1.23 * u) / 3.0);
            const double w2 = std::sin((u + 0.75 * v) / 25.0 + 20.0);
            const float r4 = random.next();

            // The random products are single precision.
            const int red1 = RoundHalfEven(std::fabs((2.8 * h + 2.5 * i) * 0.4) + double(15.0f * r2));
            const int green1 = RoundHalfEven(double(15.0f * r3) + std::fabs((3.3 * h + 2.5 * i) * 0.5)
                                             + std::fabs(15.0 * w1));
            const int blue1 = RoundHalfEven(30.0 + std::fabs(3.0 * h + 4.0 * i) * 0.48 + std::fabs(70.0 * w2)
                                            + double(15.0f * r4));
            place(float(5.0 * u - 104.0 + double(8.0f * r1)), float(1.5 * v), Rgb(red1, green1, blue1));

            const double vIce = -i + 0.7 * Y + 0.5 * X + 120.0;
            const int red2 = RoundHalfEven(80.0 + std::fabs((2.8 * h + 2.5 * i) * 0.7));
            const int green2 = RoundHalfEven(110.0 + std::fabs((3.3 * h + 2.5 * i) * 0.7));
            const int blue2 = RoundHalfEven(120.0 + std::fabs(3.0 * h + 4.0 * i) * 0.9);
            place(float(5.0 * u - 100.0), float(1.5 * vIce), Rgb(red2, green2, blue2));
        }
    }
    bounds.include(placedBounds);
    return placed;
}
