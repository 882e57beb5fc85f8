#pragma once

#include "DrawingSurface.h"
#include "FractalParameters.h"
#include "UniformRandom.h"

#include <cstddef>
#include <vector>

// One column of the iceberg's grid (one X), computed apart from drawing it, so that columns can be computed ahead
// and on another thread. What a column draws depends on nothing but its input.
struct IcebergColumnInput {
    double X;
    FractalParameters parameters; // c, and GridStep as the step of the column's rows
    UniformRandomSequence random; // where the sequence stands when the column begins
};

// Inputs that compute the same column: the same bits in every value, which also holds for NaN.
bool SameColumnInput(const IcebergColumnInput& a, const IcebergColumnInput& b);

// The columns run from X = 0 as long as X stays at or below this.
constexpr double IcebergGridWidth = 150.0;

// Every step of ice draws two points and uses this many random values.
constexpr int PointsPerStep = 2;
constexpr int RandomValuesPerStep = 4;

// An in-set grid point of the column whose column of ice has at least one step.
struct IcebergGridPoint {
    double Y;
    double h;
    int steps; // heights i = 0, 0.6, 1.2, ... up to top
    int firstStep; // steps of the column's earlier points
};

// The escape tests of the column's rows: its points in drawing order. Returns the steps of the whole column.
int ScanIcebergColumn(const IcebergColumnInput& input, std::vector<IcebergGridPoint>& points);

// The pixels that the points from first to last draw, in drawing order (at each step the reflection, then the
// ice), leaving out those on no pixel of the grid. Writes at most PointsPerStep pixels per step to out, returns
// how many it wrote, and widens bounds by them.
std::size_t PlaceIcebergPoints(const IcebergColumnInput& input, PixelGrid grid, const IcebergGridPoint* first,
                               const IcebergGridPoint* last, PlacedPixel* out, PixelBounds& bounds);
