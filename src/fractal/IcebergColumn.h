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
    int row; // the count of rows before it in the column, drawn or not
    int steps; // heights i = 0, 0.6, 1.2, ... up to top
    int firstStep; // steps of the column's earlier points
};

// The escape tests of a column's rows.
struct IcebergColumnScan {
    std::vector<IcebergGridPoint> points; // in drawing order
    std::vector<int> pointOfRow; // the index of the row's point, or -1 where the row draws nothing
    int steps = 0; // of the whole column
};

void ScanIcebergColumn(const IcebergColumnInput& input, IcebergColumnScan& scan);

// The sines of a column's waves, step by step, for later columns to take from. Five columns on, the sine's
// argument (u + 0.75 v) / 25 + 20 = (1.68 X - 0.475 Y + 0.75 i + 150) / 25 + 20 takes the same value again 24 rows
// on and 20 s / 3 steps up (s the grid step), and in the same column 18 / s rows on and 19 steps up; rounded, the
// argument has then often the very same bits, and so has its sine.
struct IcebergColumnSines {
    std::vector<double> argument;
    std::vector<double> value;
};

// A column five columns back in the same layer, with the same step for rows and columns as the one computed.
struct IcebergSineSource {
    const IcebergColumnScan* scan = nullptr;
    const IcebergColumnSines* sines = nullptr;
};

// The pixels that the column's points from first to last draw, in drawing order (at each step the reflection,
// then the ice), leaving out those on no pixel of the grid. Writes at most PointsPerStep pixels per step to out,
// returns how many it wrote, and widens bounds by them. Sines are taken from earlier where their argument has the
// same bits, and are recorded in sines for the points' steps, which must be sized for the column.
std::size_t PlaceIcebergPoints(const IcebergColumnInput& input, PixelGrid grid, const IcebergColumnScan& scan,
                               int firstPoint, int endPoint, const IcebergSineSource& earlier,
                               IcebergColumnSines& sines, PlacedPixel* out, PixelBounds& bounds);
