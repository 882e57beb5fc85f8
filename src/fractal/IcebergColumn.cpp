#include "IcebergColumn.h"

#include "EscapeTest.h"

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
constexpr std::size_t MaxSteps = 114;

struct RiseHeights {
    std::array<double, MaxSteps> values{};
    // Products and negations that the formulas take of i.
    std::array<double, MaxSteps> times2_5{};
    std::array<double, MaxSteps> times4{};
    std::array<double, MaxSteps> negated{};
    int count = 0;

    RiseHeights()
    {
        for (double i = 0.0; i <= HighestTop; i += ColumnRise) {
            values.at(std::size_t(count)) = i;
            times2_5[std::size_t(count)] = 2.5 * i;
            times4[std::size_t(count)] = 4.0 * i;
            negated[std::size_t(count)] = -i;
            ++count;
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

void ScanIcebergColumn(const IcebergColumnInput& input, IcebergColumnScan& scan)
{
    const RiseHeights& heights = Heights();
    scan.points.clear();
    scan.pointOfRow.clear();
    scan.steps = 0;
    const double rowStep = input.parameters.GridStep;
    for (double Y = 0.0; Y <= GridDepth; Y += rowStep) {
        const int row = int(scan.pointOfRow.size());
        scan.pointOfRow.push_back(-1);
        const EscapeResult result = EscapeTest(input.parameters, input.X, Y);
        if (!result.inSet) {
            continue;
        }
        const double h = result.m * 10000.0 / 256.0 + 1.0;
        const double top = 70.0 - 2.0 * h;
        const int steps = heights.stepsUpTo(top);
        if (steps > 0) {
            scan.pointOfRow.back() = int(scan.points.size());
            scan.points.push_back({Y, h, row, steps, scan.steps});
            scan.steps += steps;
        }
    }
}

namespace {
// Every channel of a point that a column draws lies within 0...400, since h lies within [1, 35] and i within
// [0, 68] for every step drawn, random values within [0, 1) and waves within [-1, 1]. On that range the 1.5 * 2^52
// shift rounds exactly as RoundHalfEven, and Rgb's saturation is the upper bound alone.
double RoundedChannel(double value)
{
    constexpr double Shift = 0x1.8p52;
    const double rounded = (value + Shift) - Shift;
    return rounded < 255.0 ? rounded : 255.0;
}

std::uint32_t PackedColour(double red, double green, double blue)
{
    return Colour::fromChannels(int(red), int(green), int(blue)).argb();
}

// Where a point's sines may be found in the earlier column: a point there and the shift from its steps to ours.
struct SineMatch {
    const double* argument = nullptr; // of the earlier column
    const double* value = nullptr;
    std::ptrdiff_t offset = 0; // from our step to its index there
    int firstStep = 0; // the range of our steps that the earlier point covers
    int endStep = 0;
};

SineMatch MatchEarlier(const IcebergSineSource& earlier, const IcebergGridPoint& point, int rowShift, int stepShift)
{
    const int row = point.row + rowShift;
    if (earlier.scan == nullptr || row < 0 || row >= int(earlier.scan->pointOfRow.size())) {
        return {};
    }
    const int index = earlier.scan->pointOfRow[std::size_t(row)];
    if (index < 0) {
        return {};
    }
    const IcebergGridPoint& source = earlier.scan->points[std::size_t(index)];
    // Our step k is the earlier point's step k + stepShift.
    SineMatch match;
    match.firstStep = std::max(0, -stepShift);
    match.endStep = std::min(point.steps, source.steps - stepShift);
    match.offset = std::ptrdiff_t(source.firstStep) + stepShift;
    match.argument = earlier.sines->argument.data();
    match.value = earlier.sines->value.data();
    return match;
}

bool SameBits(const SineMatch& match, int step, double argument)
{
    return step >= match.firstStep && step < match.endStep
        && std::bit_cast<std::uint64_t>(match.argument[match.offset + step]) == std::bit_cast<std::uint64_t>(argument);
}

// The values of one grid point's steps, a pass per kind, so that the arithmetic runs over arrays.
struct PointSteps {
    std::array<double, MaxSteps> cosArgument;
    std::array<double, MaxSteps> sinArgument;
    std::array<float, MaxSteps> reflectionY;
    std::array<float, MaxSteps> iceY;
    std::array<double, MaxSteps> redBase;
    std::array<double, MaxSteps> greenBase;
    std::array<double, MaxSteps> blueBase;
    std::array<std::uint32_t, MaxSteps> iceColour;
    std::array<double, MaxSteps> greenWave;
    std::array<double, MaxSteps> blueWave;
    std::array<float, MaxSteps> random1;
    std::array<float, MaxSteps> random2;
    std::array<float, MaxSteps> random3;
    std::array<float, MaxSteps> random4;
    std::array<float, MaxSteps> reflectionX;
    std::array<std::uint32_t, MaxSteps> reflectionColour;
};
}

std::size_t PlaceIcebergPoints(const IcebergColumnInput& input, PixelGrid grid, const IcebergColumnScan& scan,
                               int firstPoint, int endPoint, const IcebergSineSource& earlier,
                               IcebergColumnSines& sines, PlacedPixel* out, PixelBounds& bounds)
{
    if (firstPoint == endPoint) {
        return 0;
    }
    const IcebergGridPoint* const first = scan.points.data() + firstPoint;
    const IcebergGridPoint* const last = scan.points.data() + endPoint;
    // The shifts to the earlier column's matching steps, for grid steps that make them whole numbers.
    const double gridStep = input.parameters.GridStep;
    const double stepsAcross = gridStep * 20.0 / 3.0;
    const double rowsAlong = 18.0 / gridStep;
    const bool reuse = earlier.scan != nullptr && std::fabs(stepsAcross - std::round(stepsAcross)) < 1e-9
        && std::fabs(rowsAlong - std::round(rowsAlong)) < 1e-9;
    const int acrossShift = int(std::round(stepsAcross));
    const int alongShift = int(std::round(rowsAlong));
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
    const auto place = [&](float x, float y, std::uint32_t argb) {
        int px;
        int py;
        if (grid.locate(x, y, px, py)) {
            out[placed++] = {grid.indexOf(px, py), argb};
            placedBounds.include(px, py);
        }
    };
    PointSteps s;
    // Each value is computed by the operations of the formulas, in their order; only whole products and the
    // leading sums of the formulas are taken out of the loops.
    for (const IcebergGridPoint* point = first; point != last; ++point) {
        const int n = point->steps;
        const double Y = point->Y;
        const double h = point->h;
        const double u = 0.87 * (1.5 * X) - 0.5 * (2.0 * Y) + 60.0;
        const double rowPart = 0.7 * Y;
        const double columnPart = 0.5 * X;
        const double uWave = 1.23 * u;
        const double redH = 2.8 * h;
        const double greenH = 3.3 * h;
        const double blueH = 3.0 * h;
        for (int k = 0; k < n; ++k) {
            const double i = heights.values[std::size_t(k)];
            const double redI = heights.times2_5[std::size_t(k)];
            const double blueI = heights.times4[std::size_t(k)];
            const double v = i + rowPart + columnPart + 120.0;
            s.cosArgument[k] = (v - uWave) / 3.0;
            s.sinArgument[k] = (u + 0.75 * v) / 25.0 + 20.0;
            s.reflectionY[k] = float(1.5 * v);
            s.iceY[k] = float(1.5 * (heights.negated[std::size_t(k)] + rowPart + columnPart + 120.0));
            const double red = redH + redI;
            const double green = greenH + redI;
            const double blue = std::fabs(blueH + blueI);
            s.redBase[k] = std::fabs(red * 0.4);
            s.greenBase[k] = std::fabs(green * 0.5);
            s.blueBase[k] = 30.0 + blue * 0.48;
            s.iceColour[k] = PackedColour(RoundedChannel(80.0 + std::fabs(red * 0.7)),
                                          RoundedChannel(110.0 + std::fabs(green * 0.7)),
                                          RoundedChannel(120.0 + blue * 0.9));
        }
        for (int k = 0; k < n; ++k) {
            s.greenWave[k] = std::fabs(15.0 * std::cos(s.cosArgument[k]));
        }
        const SineMatch across = reuse ? MatchEarlier(earlier, *point, -24, -acrossShift) : SineMatch();
        const SineMatch along = reuse ? MatchEarlier(earlier, *point, alongShift - 24, 19 - acrossShift) : SineMatch();
        double* const sineArgument = sines.argument.data() + point->firstStep;
        double* const sineValue = sines.value.data() + point->firstStep;
        for (int k = 0; k < n; ++k) {
            const double argument = s.sinArgument[k];
            double sine;
            if (SameBits(across, k, argument)) {
                sine = across.value[across.offset + k];
            } else if (SameBits(along, k, argument)) {
                sine = along.value[along.offset + k];
            } else {
                sine = std::sin(argument);
            }
            sineArgument[k] = argument;
            sineValue[k] = sine;
            s.blueWave[k] = std::fabs(70.0 * sine);
        }
        for (int k = 0; k < n; ++k) {
            random.next4(s.random1[k], s.random2[k], s.random3[k], s.random4[k]);
        }
        const double reflectionLeft = 5.0 * u - 104.0;
        for (int k = 0; k < n; ++k) {
            // The random products are single precision.
            s.reflectionX[k] = float(reflectionLeft + double(8.0f * s.random1[k]));
            s.reflectionColour[k] = PackedColour(RoundedChannel(s.redBase[k] + double(15.0f * s.random2[k])),
                                                 RoundedChannel(double(15.0f * s.random3[k]) + s.greenBase[k]
                                                                + s.greenWave[k]),
                                                 RoundedChannel(s.blueBase[k] + s.blueWave[k]
                                                                + double(15.0f * s.random4[k])));
        }
        const float iceX = float(5.0 * u - 100.0);
        for (int k = 0; k < n; ++k) {
            place(s.reflectionX[k], s.reflectionY[k], s.reflectionColour[k]);
            place(iceX, s.iceY[k], s.iceColour[k]);
        }
    }
    bounds.include(placedBounds);
    return placed;
}
