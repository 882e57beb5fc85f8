#pragma once

#include "surface/BasePictures.h"
#include "fractal/DrawingContext.h"
#include "surface/DrawingSurface.h"
#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"

#include <functional>
#include <utility>
#include <vector>

inline FractalParameters WithC(double Cx, double Cy, double gridStep = HighQualityStep)
{
    FractalParameters parameters;
    parameters.Cx = Cx;
    parameters.Cy = Cy;
    parameters.GridStep = gridStep;
    return parameters;
}

// A black surface of the scene's size, where everything the iceberg layer draws stands out.
inline DrawingSurface MakeBlackScene()
{
    return DrawingSurface(SceneWidth, SceneHeight, {Rgb(0, 0, 0), QImage(), {}});
}

// The values of one grid loop of the iceberg layer: 0, step, 2 step, ... by repeated addition, up to the limit.
inline std::vector<double> GridValues(double step, double limit)
{
    std::vector<double> values;
    for (double value = 0.0; value <= limit; value += step) {
        values.push_back(value);
    }
    return values;
}

// As the window draws its scenes: the process-wide sequence, and the test's own hand-over in place of the
// window's to the event loop (none when empty).
inline DrawingContext WindowContext(std::function<void()> yieldToEvents = {}, int scale = 1)
{
    return DrawingContext{ProcessUniformRandom(), scale, std::move(yieldToEvents)};
}
