#pragma once

#include "fractal/FractalParameters.h"

// Thirty grid units make one unit of the complex plane; grid point (X, Y) starts at z0 = (-2 + X/30, 2 - Y/30).
constexpr double GridUnitsPerUnit = 30.0;
constexpr int EscapeSteps = 20;

struct EscapeResult {
    bool inSet;
    double m; // |z20|^2, meaningful only when inSet
};

// Bounded under z -> z^2 + c for exactly 20 steps? Only the new iterates are tested, never z0, and only a
// squared modulus strictly above 4 escapes. Cx and Cy are read at every step.
inline EscapeResult EscapeTest(const FractalParameters& parameters, double X, double Y)
{
    double x = -2.0 + X / GridUnitsPerUnit;
    double y = 2.0 - Y / GridUnitsPerUnit;
    for (int step = 0; step < EscapeSteps; ++step) {
        const double nextX = x * x - y * y + parameters.Cx;
        const double nextY = y * (x * 2.0) + parameters.Cy;
        if (nextX * nextX + nextY * nextY > 4.0) {
            return {false, 0.0};
        }
        x = nextX;
        y = nextY;
    }
    return {true, x * x + y * y};
}
