#include "JuliaPreview.h"

#include "EscapeTest.h"
#include "RoundHalfEven.h"

void DrawJuliaPreview(DrawingSurface& Pic2, const FractalParameters& parameters)
{
    ResetSurface(Pic2);
    // The loops run to the width and height inclusive; grid points past 134 land outside and are dropped.
    for (int X = 0; X <= Pic2.width(); ++X) {
        for (int Y = 0; Y <= Pic2.height(); ++Y) {
            const EscapeResult result = EscapeTest(parameters, X, Y);
            if (!result.inSet) {
                continue;
            }
            const double s = result.m * 10000.0 + 1.0;
            const Colour colour = Rgb(RoundHalfEven(s / 12.0), RoundHalfEven(s / 25.0), RoundHalfEven(s / 25.0));
            SetPoint(Pic2, float(X + PreviewOffset), float(Y + PreviewOffset), colour);
        }
    }
}
