#include "IcebergLayer.h"

#include "EscapeTest.h"
#include "RoundHalfEven.h"
#include "UniformRandom.h"
#include "YieldToEvents.h"

#include <cmath>

namespace {
constexpr double GridWidth = 150.0;
constexpr double GridDepth = 100.0;
constexpr double ColumnRise = 0.6;
}

void DrawIcebergLayer(DrawingSurface& Picture1, const FractalParameters& parameters)
{
    // Loop variables advance by repeated addition, as the number of columns and rows depends on it
    // (501 columns and 334 rows at step 0.3). The column step is read once; the row step at every column,
    // since a yield may have toggled the quality.
    const double columnStep = parameters.GridStep;
    for (double X = 0.0; X <= GridWidth; X += columnStep) {
        const double rowStep = parameters.GridStep;
        for (double Y = 0.0; Y <= GridDepth; Y += rowStep) {
            const EscapeResult result = EscapeTest(parameters, X, Y);
            if (!result.inSet) {
                continue;
            }
            const double h = result.m * 10000.0 / 256.0 + 1.0;
            const double top = 70.0 - 2.0 * h;
            for (double i = 0.0; i <= top; i += ColumnRise) {
                const double u = 0.87 * (1.5 * X) - 0.5 * (2.0 * Y) + 60.0;
                const double v = i + 0.7 * Y + 0.5 * X + 120.0;
                const float r1 = UniformRandom();
                const float r2 = UniformRandom();
                const float r3 = UniformRandom();
                const double w1 = std::cos((v - 1.23 * u) / 3.0);
                const double w2 = std::sin((u + 0.75 * v) / 25.0 + 20.0);
                const float r4 = UniformRandom();

                // The random products are single precision.
                const int red1 = RoundHalfEven(std::fabs((2.8 * h + 2.5 * i) * 0.4) + double(15.0f * r2));
                const int green1 = RoundHalfEven(double(15.0f * r3) + std::fabs((3.3 * h + 2.5 * i) * 0.5)
                                                 + std::fabs(15.0 * w1));
                const int blue1 = RoundHalfEven(30.0 + std::fabs(3.0 * h + 4.0 * i) * 0.48 + std::fabs(70.0 * w2)
                                                + double(15.0f * r4));
                SetPoint(Picture1, float(5.0 * u - 104.0 + double(8.0f * r1)), float(1.5 * v),
                         Rgb(red1, green1, blue1));

                const double vIce = -i + 0.7 * Y + 0.5 * X + 120.0;
                const int red2 = RoundHalfEven(80.0 + std::fabs((2.8 * h + 2.5 * i) * 0.7));
                const int green2 = RoundHalfEven(110.0 + std::fabs((3.3 * h + 2.5 * i) * 0.7));
                const int blue2 = RoundHalfEven(120.0 + std::fabs(3.0 * h + 4.0 * i) * 0.9);
                SetPoint(Picture1, float(5.0 * u - 100.0), float(1.5 * vIce), Rgb(red2, green2, blue2));
            }
        }
        YieldToEvents();
    }
}
