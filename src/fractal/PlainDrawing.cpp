/*
 * Draws the preview and the landscape one point at a time, taking each point's place and colour
 * from the scene formulas. The landscape puts stars, sea and iceberg on one surface in that order.
 * All three take their values from the context's one random sequence, so the order of the loops
 * and of the random calls settles the picture. The preview draws no random values.
 */
#include "fractal/PlainDrawing.h"

#include "surface/BasePictures.h"
#include "fractal/EscapeTest.h"
#include "fractal/SceneFormulas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
void SetPoint(DrawingSurface& surface, const ScenePoint& point)
{
    ::SetPoint(surface, point.x, point.y, point.colour);
}
}

void PlainJuliaPreview(DrawingSurface& Pic2, const FractalParameters& parameters, int scale)
{
    ResetSurface(Pic2);
    const int gridPoints = (PreviewSize + 1) * scale;
    for (int column = 0; column < gridPoints; ++column) {
        const double X = double(column) / scale;
        for (int row = 0; row < gridPoints; ++row) {
            const double Y = double(row) / scale;
            const EscapeResult result = EscapeTest(parameters, X, Y);
            if (result.inSet) {
                SetPoint(Pic2, PreviewPoint(X, Y, result.m, scale));
            }
        }
    }
}

void PlainIcebergLayer(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context)
{
    const int scale = context.scale;
    const double columnStep = parameters.GridStep / scale;
    const double rise = ColumnRise / scale;
    for (double X = 0.0; X <= IcebergGridWidth; X += columnStep) {
        // Read again for each column, because a yield may have changed the parameters; columnStep
        // keeps its value from the start of the layer.
        const double rowStep = parameters.GridStep / scale;
        for (double Y = 0.0; Y <= IcebergGridDepth; Y += rowStep) {
            const EscapeResult result = EscapeTest(parameters, X, Y);
            if (!result.inSet) {
                continue;
            }
            const double h = Relief(result.m);
            const double top = ColumnTop(h);
            // The column's heights and random values first: a reflection may take the height of a later step.
            std::vector<double> heights;
            std::vector<std::array<float, 4>> randoms;
            for (double i = 0.0; i <= top; i += rise) {
                heights.push_back(i);
                std::array<float, 4>& r = randoms.emplace_back();
                // Each step takes four values, whether or not it gets a reflection, so a column
                // moves the sequence on by four times its steps.
                for (float& value : r) {
                    value = context.random.next();
                }
            }
            const int steps = int(heights.size());
            for (int step = 0; step < steps; ++step) {
                const std::array<float, 4>& r = randoms[std::size_t(step)];
                if (ReflectedStep(step, scale)) {
                    // At scale 4, a group starting at step 8 of 10 has min(4, 10 - 8) = 2 steps.
                    const int groupSteps = std::min(scale, steps - step);
                    // The chooser reuses the first value of the next step instead of drawing
                    // another. A group of one step may be the column's last, where that index
                    // would run past the end, so it takes 0.
                    const float chooser = groupSteps > 1 ? randoms[std::size_t(step) + 1][0] : 0.0f;
                    const double mirrored = heights[std::size_t(step + MirroredStepOffset(chooser, groupSteps, scale))];
                    SetPoint(Picture1, IcebergStep(X, Y, h, mirrored, r[0], r[1], r[2], r[3], scale).reflection);
                }
                SetPoint(Picture1, IcebergStep(X, Y, h, heights[std::size_t(step)], r[0], r[1], r[2], r[3], scale).ice);
            }
        }
        if (context.yieldToEvents) {
            context.yieldToEvents();
        }
        // Checked after the yield, so a stop set while it runs ends the layer before another
        // column is drawn.
        if (context.drawing.stopped()) {
            return;
        }
    }
}

void PlainIcebergScene(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context)
{
    const int scale = context.scale;
    for (int star = 0; star < StarCount; ++star) {
        // Two statements fix which value is drawn first; as arguments of one call their order
        // would be left open.
        const float rx = context.random.next();
        const float ry = context.random.next();
        const ScenePoint point = StarPoint(rx, ry, scale);
        if (scale == 1) {
            SetPoint(Picture1, point);
            continue;
        }
        // Every pixel of the surface within the dot's square takes its part of white.
        const double radius = StarRadius(scale);
        // A dot at 10.2 with radius 1.5 reaches from floor(8.7) = 8 to floor(11.7) = 11.
        for (int py = int(std::floor(point.y - radius)); py <= int(std::floor(point.y + radius)); ++py) {
            for (int px = int(std::floor(point.x - radius)); px <= int(std::floor(point.x + radius)); ++px) {
                const bool onSurface = px >= 0 && px < Picture1.width() && py >= 0 && py < Picture1.height();
                const double coverage = StarCoverage(point.x, point.y, radius, px, py);
                if (onSurface && coverage > 0.0) {
                    ::SetPoint(Picture1, float(px), float(py), StarBlend(Picture1.pixel(px, py), coverage));
                }
            }
        }
    }
    for (int column = 0; column <= (SeaLastA - SeaFirstA) * scale; ++column) {
        const double a = SeaFirstA + double(column) / scale;
        for (int row = 0; row <= (SeaLastB - SeaFirstB) * scale; ++row) {
            const double b = SeaFirstB + double(row) / scale;
            const float j = context.random.next();
            // The second value is drawn only above scale 1. Both come before the test for a point,
            // so grid points that give none still move the sequence on by the same amount.
            const float k = scale == 1 ? 0.0f : context.random.next();
            if (const auto point = SeaPoint(a, b, j, k, scale)) {
                SetPoint(Picture1, *point);
            }
        }
    }
    PlainIcebergLayer(Picture1, parameters, context);
}
