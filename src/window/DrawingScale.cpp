/*
 * Chooses the whole-number scale at which the window's pictures are drawn, and makes their
 * surfaces at it. A forced scale, first taken from the environment and replaceable by
 * SetForcedDrawingScale, goes before the screen's ratio.
 */
#include "window/DrawingScale.h"

#include "engine/TaskGroup.h"
#include "fractal/MandelbrotMap.h"
#include "program/WholeNumber.h"
#include "surface/BasePictures.h"
#include "surface/Scale.h"

#include <algorithm>
#include <cmath>

namespace {
std::optional<int>& forcedScale()
{
    // The environment is read once, at the first use; setting nullopt later drops its value too.
    static std::optional<int> scale = DrawingScaleFromEnvironment();
    return scale;
}
}

int DrawingScaleFor(qreal devicePixelRatio)
{
    if (const std::optional<int> forced = forcedScale()) {
        return *forced;
    }
    // A ratio a hair above a whole number, as some platforms report 2 or 1, is that number.
    const int scale = int(std::ceil(devicePixelRatio - 1e-6));
    // A ratio of 1.25 gives 2, and one of 0.5 gives 1.
    return std::clamp(scale, MinScale, MaxScale);
}

std::optional<int> ForcedDrawingScale()
{
    return forcedScale();
}

void SetForcedDrawingScale(std::optional<int> scale)
{
    forcedScale() = scale;
}

std::optional<int> DrawingScaleFromEnvironment()
{
    const std::optional<std::uint64_t> scale
        = ReadWholeNumber(qEnvironmentVariable("ICEBERG_SCALE"), MinScale, MaxScale);
    if (!scale) {
        return std::nullopt;
    }
    return int(*scale);
}

void SetLogicalPoint(DrawingSurface& surface, float x, float y, int scale)
{
    // Written as a negation so that NaN is refused too, since converting it to int is undefined.
    if (!(x >= 0.0f && y >= 0.0f)) {
        return;
    }
    // Truncated before scaling, so that the block starts on a logical pixel: x = 10.7 at scale 2
    // fills columns 20 and 21.
    const int left = int(x) * scale;
    const int top = int(y) * scale;
    for (int row = top; row < top + scale; ++row) {
        for (int column = left; column < left + scale; ++column) {
            SetPoint(surface, float(column), float(row));
        }
    }
}

DrawingSurface MakeWindowSurface(WindowPicture picture, int scale)
{
    switch (picture) {
    case WindowPicture::Map:
        return MakeMapSurface(MapPictureAt(scale));
    case WindowPicture::Preview:
        return MakePreviewSurface(scale);
    case WindowPicture::Scene:
        break;
    }
    return MakeSceneSurface(scale, TasksOnAllCores(DrawingPriority::OutermostWindowDrawing));
}
