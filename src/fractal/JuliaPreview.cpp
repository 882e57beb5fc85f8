#include "JuliaPreview.h"

#include "BasePictures.h"
#include "EscapeTest.h"
#include "SceneFormulas.h"

void DrawJuliaPreview(DrawingSurface& Pic2, const FractalParameters& parameters, int scale)
{
    ResetSurface(Pic2);
    // The loops run to the width and height inclusive; grid points past 134 land outside and are dropped.
    const int gridPoints = (PreviewSize + 1) * scale;
    for (int column = 0; column < gridPoints; ++column) {
        const double X = double(column) / scale;
        for (int row = 0; row < gridPoints; ++row) {
            const double Y = double(row) / scale;
            const EscapeResult result = EscapeTest(parameters, X, Y);
            if (result.inSet) {
                const ScenePoint point = PreviewPoint(X, Y, result.m, scale);
                SetPoint(Pic2, point.x, point.y, point.colour);
            }
        }
    }
}
