#include "SeaLayer.h"

#include "RoundHalfEven.h"
#include "UniformRandom.h"

#include <cmath>

void DrawSea(DrawingSurface& Picture1)
{
    for (int a = 100; a <= 600; ++a) {
        for (int b = 225; b <= 670; ++b) {
            // Every candidate draws its random value, whether it lands on the sea or not.
            const float j = UniformRandom();
            const double u = 0.87 * (1.5 * a) - 0.5 * (2.0 * b) + 60.0;
            const double v = j + 0.7 * b + 0.5 * a + 90.0;
            const double waveX = 250.0 + u + 30.0 * std::sin(v);
            if (v - 255.0 > SeaTop) {
                const double w1 = std::cos(b / 5.0);
                const double w2 = std::sin(a / 30.0 + 15.0);
                const Colour colour = Rgb(0, RoundHalfEven(std::fabs(50.0 * w1)), RoundHalfEven(std::fabs(50.0 * w2 + 90.0)));
                SetPoint(Picture1, float(waveX), float(v - 255.0), colour);
            }
        }
    }
}
