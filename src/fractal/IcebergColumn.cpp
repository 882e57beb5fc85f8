#include "fractal/IcebergColumn.h"

#include "fractal/EscapeTest.h"
#include "fractal/SceneFormulas.h"
#include "surface/Scale.h"
#include "fractal/VectorTrig.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// h >= 1, so top = 70 - 2h never exceeds this.
constexpr double HighestTop = 68.0;

// The heights of a column at one scale, by repeated addition as the column's loop makes them, past the highest top.
struct RiseHeights {
    std::vector<double> values;
    // Products and negations that the formulas take of i.
    std::vector<double> times2_5;
    std::vector<double> times4;
    std::vector<double> negated;

    explicit RiseHeights(int scale)
    {
        const double rise = ColumnRise / scale;
        for (double i = 0.0; i <= HighestTop; i += rise) {
            values.push_back(i);
            times2_5.push_back(2.5 * i);
            times4.push_back(4.0 * i);
            negated.push_back(-i);
        }
    }

    // How many heights lie at or below top: the steps of a column. None for a negative top, nor for NaN, which
    // the loop's test i <= top never passes either.
    int stepsUpTo(double top) const
    {
        if (!(top >= 0.0)) {
            return 0;
        }
        return int(std::upper_bound(values.begin(), values.end(), top) - values.begin());
    }
};

const RiseHeights& heightsAt(int scale)
{
    static const std::vector<RiseHeights> heights = [] {
        std::vector<RiseHeights> all;
        for (int k = MinScale; k <= MaxScale; ++k) {
            all.emplace_back(k);
        }
        return all;
    }();
    return heights[std::size_t(scale - MinScale)];
}

// Every channel of a point that a column draws lies within 0...400, since h lies within [1, 35] and i within
// [0, 68] for every step drawn, random values within [0, 1) and waves within [-1, 1]. On that range the 1.5 * 2^52
// shift rounds exactly as RoundHalfEven, and Rgb's saturation is the upper bound alone.
double roundedChannel(double value)
{
    constexpr double Shift = 0x1.8p52;
    const double rounded = (value + Shift) - Shift;
    return rounded < 255.0 ? rounded : 255.0;
}

std::uint32_t packedColour(double red, double green, double blue)
{
    return Colour::fromChannels(int(red), int(green), int(blue)).argb();
}

// Steps are computed in passes over blocks of this many, so that the arithmetic runs over arrays.
constexpr int BlockSteps = 128;

struct BlockValues {
    std::array<double, BlockSteps> cosArgument;
    std::array<double, BlockSteps> sinArgument;
    std::array<double, BlockSteps> cosine;
    std::array<double, BlockSteps> sine;
    std::array<float, BlockSteps> reflectionY;
    std::array<float, BlockSteps> iceY;
    std::array<double, BlockSteps> redBase;
    std::array<double, BlockSteps> greenBase;
    std::array<double, BlockSteps> blueBase;
    std::array<std::uint32_t, BlockSteps> iceColour;
    std::array<float, BlockSteps> random1;
    std::array<float, BlockSteps> random2;
    std::array<float, BlockSteps> random3;
    std::array<float, BlockSteps> random4;
    std::array<float, BlockSteps> reflectionX;
    std::array<std::uint32_t, BlockSteps> reflectionColour;
};
}

void ScanIcebergColumn(const IcebergColumnInput& input, IcebergColumnScan& scan)
{
    const RiseHeights& heights = heightsAt(input.scale);
    scan.points.clear();
    scan.steps = 0;
    const double rowStep = input.parameters.GridStep / input.scale;
    for (double Y = 0.0; Y <= IcebergGridDepth; Y += rowStep) {
        const EscapeResult result = EscapeTest(input.parameters, input.X, Y);
        if (!result.inSet) {
            continue;
        }
        const double h = Relief(result.m);
        const int steps = heights.stepsUpTo(ColumnTop(h));
        if (steps > 0) {
            scan.points.push_back({Y, h, steps, scan.steps});
            scan.steps += steps;
        }
    }
}

void PlaceIcebergPoints(const IcebergColumnInput& input, const IcebergColumnScan& scan, int firstPoint, int endPoint,
                        UniformRandomSequence random, const PixelGrid& grid, PlacedPixels& out)
{
    if (firstPoint == endPoint) {
        return;
    }
    const IcebergGridPoint* const first = scan.points.data() + firstPoint;
    const IcebergGridPoint* const last = scan.points.data() + endPoint;
    std::int64_t steps = 0;
    for (const IcebergGridPoint* point = first; point != last; ++point) {
        steps += point->steps;
    }
    const std::size_t start = out.pixels.size();
    out.pixels.resize(start + std::size_t(steps) * PointsPerStep);
    PlacedPixel* placed = out.pixels.data() + start;
    // A copy, so that the stores below cannot alias it and it is not read again at every point.
    const PixelGrid pixelGrid = grid;
    PixelBounds bounds;
    const auto place = [&](float x, float y, std::uint32_t argb) {
        int px;
        int py;
        if (pixelGrid.locate(x, y, px, py)) {
            *placed++ = {pixelGrid.indexOf(px, py), argb};
            bounds.include(px, py);
        }
    };

    const RiseHeights& heights = heightsAt(input.scale);
    const double scale = input.scale;
    const double X = input.X;
    random.skip(std::uint64_t(first->firstStep) * RandomValuesPerStep);
    BlockValues block; // the values of one block of steps, from formula to placing
    // Whole groups of K steps, so that a group's reflection finds every step of the group in its block.
    const int blockSteps = BlockSteps - BlockSteps % input.scale;
    // Each value is computed by the operations of the formulas, in their order; only whole products and the
    // leading sums of the formulas are taken out of the loops.
    for (const IcebergGridPoint* point = first; point != last; ++point) {
        const double Y = point->Y;
        const double h = point->h;
        const double u = 0.87 * (1.5 * X) - 0.5 * (2.0 * Y) + 60.0;
        const double rowPart = 0.7 * Y;
        const double columnPart = 0.5 * X;
        const double uWave = 1.23 * u;
        const double redH = 2.8 * h;
        const double greenH = 3.3 * h;
        const double blueH = 3.0 * h;
        const double reflectionLeft = 5.0 * u - 104.0;
        const float iceX = float((5.0 * u - 100.0) * scale);
        for (int firstStep = 0; firstStep < point->steps; firstStep += blockSteps) {
            const int n = std::min(blockSteps, point->steps - firstStep);
            const double* const i = heights.values.data() + firstStep;
            const double* const iTimes2_5 = heights.times2_5.data() + firstStep; // in red and green
            const double* const iTimes4 = heights.times4.data() + firstStep; // in blue
            const double* const negatedI = heights.negated.data() + firstStep;
            for (int k = 0; k < n; ++k) {
                const double v = i[k] + rowPart + columnPart + 120.0;
                block.cosArgument[k] = (v - uWave) / 3.0;
                block.sinArgument[k] = (u + 0.75 * v) / 25.0 + 20.0;
                block.reflectionY[k] = float(1.5 * v * scale);
                block.iceY[k] = float(1.5 * (negatedI[k] + rowPart + columnPart + 120.0) * scale);
                const double red = redH + iTimes2_5[k];
                const double green = greenH + iTimes2_5[k];
                const double blue = std::fabs(blueH + iTimes4[k]);
                block.redBase[k] = std::fabs(red * 0.4);
                block.greenBase[k] = std::fabs(green * 0.5);
                block.blueBase[k] = 30.0 + blue * 0.48;
                block.iceColour[k]
                    = packedColour(roundedChannel(80.0 + std::fabs(red * 0.7)),
                                   roundedChannel(110.0 + std::fabs(green * 0.7)), roundedChannel(120.0 + blue * 0.9));
            }
            CosinesOf(block.cosArgument.data(), block.cosine.data(), n);
            SinesOf(block.sinArgument.data(), block.sine.data(), n);
            for (int k = 0; k < n; ++k) {
                random.next4(block.random1[k], block.random2[k], block.random3[k], block.random4[k]);
            }
            // The colour of a reflection with the random values of step k at the height of step at.
            const auto reflectionColour = [&block](int k, int at) {
                // The random products are single precision.
                return packedColour(roundedChannel(block.redBase[at] + double(15.0f * block.random2[k])),
                                    roundedChannel(double(15.0f * block.random3[k]) + block.greenBase[at]
                                                   + std::fabs(15.0 * block.cosine[at])),
                                    roundedChannel(block.blueBase[at] + std::fabs(70.0 * block.sine[at])
                                                   + double(15.0f * block.random4[k])));
            };
            for (int k = 0; k < n; ++k) {
                block.reflectionX[k] = float((reflectionLeft + double(8.0f * block.random1[k])) * scale);
            }
            if (input.scale < RandomMirrorScale) {
                for (int k = 0; k < n; ++k) {
                    block.reflectionColour[k] = reflectionColour(k, k);
                }
                for (int k = 0; k < n; ++k) {
                    if (ReflectedStep(firstStep + k, input.scale)) {
                        place(block.reflectionX[k], block.reflectionY[k], block.reflectionColour[k]);
                    }
                    place(iceX, block.iceY[k], block.iceColour[k]);
                }
                continue;
            }
            for (int k = 0; k < n; k += input.scale) {
                const int groupSteps = std::min(input.scale, n - k);
                const float chooser = groupSteps > 1 ? block.random1[k + 1] : 0.0f;
                const int at = k + MirroredStepOffset(chooser, groupSteps, input.scale);
                place(block.reflectionX[k], block.reflectionY[at], reflectionColour(k, at));
                for (int step = k; step < k + groupSteps; ++step) {
                    place(iceX, block.iceY[step], block.iceColour[step]);
                }
            }
        }
    }
    out.pixels.resize(std::size_t(placed - out.pixels.data()));
    out.bounds.include(bounds);
}
