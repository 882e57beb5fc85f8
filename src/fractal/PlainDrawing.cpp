#include "fractal/PlainDrawing.h"

#include "surface/BasePictures.h"
#include "fractal/EscapeTest.h"
#include "fractal/SceneFormulas.h"

#include <cmath>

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
        const double rowStep = parameters.GridStep / scale;
        for (double Y = 0.0; Y <= IcebergGridDepth; Y += rowStep) {
            const EscapeResult result = EscapeTest(parameters, X, Y);
            if (!result.inSet) {
                continue;
            }
            const double h = Relief(result.m);
            const double top = ColumnTop(h);
            int step = 0;
            for (double i = 0.0; i <= top; i += rise, ++step) {
                const float r1 = context.random.next();
                const float r2 = context.random.next();
                const float r3 = context.random.next();
                const float r4 = context.random.next();
                const IcebergStepPoints points = IcebergStep(X, Y, h, i, r1, r2, r3, r4, scale);
                if (ReflectedStep(step, scale)) {
                    SetPoint(Picture1, points.reflection);
                }
                SetPoint(Picture1, points.ice);
            }
        }
        if (context.yieldToEvents) {
            context.yieldToEvents();
        }
        if (context.drawing.stopped()) {
            return;
        }
    }
}

void PlainIcebergScene(DrawingSurface& Picture1, const FractalParameters& parameters, const DrawingContext& context)
{
    const int scale = context.scale;
    for (int star = 0; star < StarCount; ++star) {
        const float rx = context.random.next();
        const float ry = context.random.next();
        const ScenePoint point = StarPoint(rx, ry, scale);
        if (scale == 1) {
            SetPoint(Picture1, point);
            continue;
        }
        // Every pixel of the surface within the dot's square takes its part of white.
        const double radius = StarRadius(scale);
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
            const float k = scale == 1 ? 0.0f : context.random.next();
            if (const auto point = SeaPoint(a, b, j, k, scale)) {
                SetPoint(Picture1, *point);
            }
        }
    }
    PlainIcebergLayer(Picture1, parameters, context);
}
