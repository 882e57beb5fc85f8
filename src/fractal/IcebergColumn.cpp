#include "fractal/IcebergColumn.h"

#include "fractal/EscapeTest.h"
#include "fractal/SceneFormulas.h"
#include "surface/Scale.h"
#include "fractal/VectorTrig.h"
#include "surface/RandomValuesAhead.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {
// h >= 1, so top = 70 - 2h never exceeds this.
constexpr double HighestTop = 68.0;

// Steps are computed in passes over blocks of this many, so that the arithmetic runs over arrays.
constexpr int BlockSteps = 128;

// The heights of a column at one scale, by repeated addition as the column's loop makes them, past the highest top.
struct RiseHeights {
    std::vector<double> values;
    // Products and negations that the formulas take of i.
    std::vector<double> times2_5;
    std::vector<double> times4;
    std::vector<double> negated;
    // The random values of the reflections of a block, one for each group of K steps from the block's first: the
    // four of the group's first step, and the first of its second, which chooses the mirrored height from
    // RandomMirrorScale on. A block holds whole groups.
    std::vector<RandomValuesAhead> reflectionRandom;
    RandomValuesAhead mirrorChooser;

    explicit RiseHeights(int scale)
        : mirrorChooser(BlockSteps, [scale](int group) { return (std::uint64_t(group) * scale + 1) * RandomValuesPerStep; })
    {
        for (int value = 0; value < RandomValuesPerStep; ++value) {
            reflectionRandom.emplace_back(BlockSteps, [scale, value](int group) {
                return std::uint64_t(group) * std::uint64_t(scale) * RandomValuesPerStep + std::uint64_t(value);
            });
        }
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

struct BlockValues {
    // Of every step of the block: its ice point.
    std::array<float, BlockSteps> iceY;
    std::array<std::uint32_t, BlockSteps> iceColour;
    // Of the block's reflections alone, one a group of K steps, in order: above K = 1 most steps have none, and
    // their waves and random values are never computed.
    std::array<int, BlockSteps> mirroredStep; // in the block, whose height the reflection takes
    std::array<double, BlockSteps> cosArgument;
    std::array<double, BlockSteps> sinArgument;
    std::array<double, BlockSteps> cosine;
    std::array<double, BlockSteps> sine;
    std::array<float, BlockSteps> reflectionY;
    std::array<double, BlockSteps> redBase;
    std::array<double, BlockSteps> greenBase;
    std::array<double, BlockSteps> blueBase;
    std::array<float, BlockSteps> random1;
    std::array<float, BlockSteps> random2;
    std::array<float, BlockSteps> random3;
    std::array<float, BlockSteps> random4;
    std::array<float, BlockSteps> chooser;
    std::array<float, BlockSteps> reflectionX;
    std::array<std::uint32_t, BlockSteps> reflectionColour;
    // Where the points land on the grid, and whether they do.
    std::array<float, BlockSteps> iceX;
    std::array<std::uint32_t, BlockSteps> iceIndex;
    std::array<std::uint32_t, BlockSteps> iceInside;
    std::array<std::uint32_t, BlockSteps> reflectionIndex;
    std::array<std::uint32_t, BlockSteps> reflectionInside;
};

// The colours of a block's reflections from its waves. With near waves (NearCosinesOf, NearSinesOf) it returns false
// when a wave's channel lies so near a half that the exact waves might round it otherwise: their difference, times
// 70 at most, and the rounding of sums below 400 stay far below NearHalf.
[[gnu::always_inline]] inline bool reflectionColours(BlockValues& block, int reflections, bool nearWaves)
{
    constexpr double Shift = 0x1.8p52;
    constexpr double NearHalf = 0x1p-20;
    static_assert(70.0 * NearTrigError < NearHalf / 1000.0);
    const auto nearAHalf = [](double value) {
        const double rounded = (value + Shift) - Shift;
        return std::fabs(value - rounded) > 0.5 - NearHalf;
    };
    int doubtful = 0;
    for (int r = 0; r < reflections; ++r) {
        // The random products are single precision.
        const double green
            = double(15.0f * block.random3[r]) + block.greenBase[r] + std::fabs(15.0 * block.cosine[r]);
        const double blue
            = block.blueBase[r] + std::fabs(70.0 * block.sine[r]) + double(15.0f * block.random4[r]);
        doubtful |= int(nearAHalf(green)) | int(nearAHalf(blue));
        block.reflectionColour[r]
            = packedColour(roundedChannel(block.redBase[r] + double(15.0f * block.random2[r])), roundedChannel(green),
                           roundedChannel(blue));
    }
    return !nearWaves || doubtful == 0;
}

// PixelGrid::locate and indexOf for count points at once, in a loop without branches that vectorises; inside is 1
// for a point on the grid, 0 for one off it (NaN included), whose index is then of no pixel. The bounds take in the
// points on the grid.
[[gnu::always_inline]] inline void locatePoints(const PixelGrid& grid, const float* x, const float* y, int count,
                                                std::uint32_t* index, std::uint32_t* inside, PixelBounds& bounds)
{
    const float width = float(grid.width());
    const float height = float(grid.height());
    const auto rowLength = std::uint32_t(grid.width());
    int left = bounds.left;
    int right = bounds.right;
    int top = bounds.top;
    int bottom = bounds.bottom;
    for (int n = 0; n < count; ++n) {
        // & rather than &&, whose branches kept the loop from vectorising.
        const bool on = (x[n] >= 0.0f) & (x[n] < width) & (y[n] >= 0.0f) & (y[n] < height);
        // For x >= 0 the conversion truncates, which is floor; off the grid it converts 0.
        const int px = int(on ? x[n] : 0.0f);
        const int py = int(on ? y[n] : 0.0f);
        index[n] = std::uint32_t(py) * rowLength + std::uint32_t(px);
        inside[n] = on ? 1u : 0u;
        // A point off the grid counts as INT_MAX for the minima and -1 for the maxima, by masks: a choice between
        // them kept GCC from vectorising the loop.
        const int onMask = -int(on);
        left = std::min(left, (px & onMask) | (~onMask & INT_MAX));
        right = std::max(right, (px & onMask) | ~onMask);
        top = std::min(top, (py & onMask) | (~onMask & INT_MAX));
        bottom = std::max(bottom, (py & onMask) | ~onMask);
    }
    bounds = {left, top, right, bottom};
}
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

// Also built for AVX2 and for AVX-512, chosen at load by what the processor has: four or eight doubles an
// instruction instead of two, and with AVX-512 the random values of a block side by side. The products still round
// as the formulas' own, since the build never fuses a multiplication and an addition (-ffp-contract=off).
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
PlaceIcebergPoints(const IcebergColumnInput& input, const IcebergColumnScan& scan, int firstPoint, int endPoint,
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

    const RiseHeights& heights = heightsAt(input.scale);
    const int K = input.scale;
    const double scale = input.scale;
    const double X = input.X;
    random.skip(std::uint64_t(first->firstStep) * RandomValuesPerStep);
    BlockValues block; // the values of one block of steps, from formula to placing
    // Whole groups of K steps, so that a group's reflection finds every step of the group in its block. A group's
    // first step is the one that mirrors (ReflectedStep).
    const int blockSteps = BlockSteps - BlockSteps % K;
    const RandomSkip overBlock(std::uint64_t(blockSteps) * RandomValuesPerStep);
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
                block.iceY[k] = float(1.5 * (negatedI[k] + rowPart + columnPart + 120.0) * scale);
                const double red = redH + iTimes2_5[k];
                const double green = greenH + iTimes2_5[k];
                const double blue = std::fabs(blueH + iTimes4[k]);
                block.iceColour[k]
                    = packedColour(roundedChannel(80.0 + std::fabs(red * 0.7)),
                                   roundedChannel(110.0 + std::fabs(green * 0.7)), roundedChannel(120.0 + blue * 0.9));
            }

            const int reflections = (n + K - 1) / K;
            heights.reflectionRandom[0].valuesOf(random, reflections, block.random1.data());
            heights.reflectionRandom[1].valuesOf(random, reflections, block.random2.data());
            heights.reflectionRandom[2].valuesOf(random, reflections, block.random3.data());
            heights.reflectionRandom[3].valuesOf(random, reflections, block.random4.data());
            // The reflection of group r takes the height of step at(r) of the block.
            const auto reflectionBases = [&](auto at) [[gnu::always_inline]] {
                for (int r = 0; r < reflections; ++r) {
                    const int step = at(r);
                    const double v = i[step] + rowPart + columnPart + 120.0;
                    block.cosArgument[r] = (v - uWave) / 3.0;
                    block.sinArgument[r] = (u + 0.75 * v) / 25.0 + 20.0;
                    block.reflectionY[r] = float(1.5 * v * scale);
                    const double red = redH + iTimes2_5[step];
                    const double green = greenH + iTimes2_5[step];
                    const double blue = std::fabs(blueH + iTimes4[step]);
                    block.redBase[r] = std::fabs(red * 0.4);
                    block.greenBase[r] = std::fabs(green * 0.5);
                    block.blueBase[r] = 30.0 + blue * 0.48;
                }
            };
            // Below RandomMirrorScale a group mirrors its first step: its height is read in place, in a loop that
            // vectorises, rather than through a table of steps, whose loads did not.
            if (K == 1) {
                reflectionBases([](int r) { return r; });
            } else if (K < RandomMirrorScale) {
                reflectionBases([K](int r) { return r * K; });
            } else {
                heights.mirrorChooser.valuesOf(random, reflections, block.chooser.data());
                for (int r = 0; r < reflections; ++r) {
                    const int groupSteps = std::min(K, n - r * K);
                    const float chooser = groupSteps > 1 ? block.chooser[r] : 0.0f;
                    block.mirroredStep[r] = r * K + MirroredStepOffset(chooser, groupSteps, K);
                }
                reflectionBases([&block](int r) { return block.mirroredStep[r]; });
            }
            if (n == blockSteps) {
                random.skip(overBlock);
            } else {
                random.skip(std::uint64_t(n) * RandomValuesPerStep);
            }
            NearCosinesOf(block.cosArgument.data(), block.cosine.data(), reflections);
            NearSinesOf(block.sinArgument.data(), block.sine.data(), reflections);
            if (!reflectionColours(block, reflections, true)) {
                // A channel lay too near a half for the near waves to round it as the exact ones would.
                CosinesOf(block.cosArgument.data(), block.cosine.data(), reflections);
                SinesOf(block.sinArgument.data(), block.sine.data(), reflections);
                reflectionColours(block, reflections, false);
            }
            for (int r = 0; r < reflections; ++r) {
                // The random product is single precision.
                block.reflectionX[r] = float((reflectionLeft + double(8.0f * block.random1[r])) * scale);
            }

            locatePoints(pixelGrid, block.reflectionX.data(), block.reflectionY.data(), reflections,
                         block.reflectionIndex.data(), block.reflectionInside.data(), bounds);
            std::fill_n(block.iceX.begin(), n, iceX);
            locatePoints(pixelGrid, block.iceX.data(), block.iceY.data(), n, block.iceIndex.data(),
                         block.iceInside.data(), bounds);
            // A group's reflection first, then the ice of each of its steps. Each pixel is stored whether it lies on
            // the grid or not and kept only if it does: the output has room for every point, so the store past the
            // kept ones is always inside it.
            for (int r = 0; r < reflections; ++r) {
                *placed = {block.reflectionIndex[r], block.reflectionColour[r]};
                placed += block.reflectionInside[r];
                const int groupEnd = std::min(n, (r + 1) * K);
                for (int k = r * K; k < groupEnd; ++k) {
                    *placed = {block.iceIndex[k], block.iceColour[k]};
                    placed += block.iceInside[k];
                }
            }
        }
    }
    out.pixels.resize(std::size_t(placed - out.pixels.data()));
    out.bounds.include(bounds);
}
