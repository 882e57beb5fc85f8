#pragma once

#include "surface/DrawingSurface.h"
#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"

#include <cstdint>
#include <vector>

// The fast form of one column of the iceberg's grid (one X): its rows scanned first, then its points placed in
// pieces, each piece from where the sequence stands at its first step. What a column draws depends on its input
// and its random start alone.
struct IcebergColumnInput {
    double X;
    FractalParameters parameters; // c, and GridStep as read for the column's rows
    int scale;
};

// Every step of ice draws two points and uses this many random values.
constexpr int PointsPerStep = 2;
constexpr int RandomValuesPerStep = 4;

// An in-set grid point of the column whose column of ice has at least one step.
struct IcebergGridPoint {
    double Y;
    double h;
    int steps; // heights i = 0, 0.6 / K, 1.2 / K, ... up to top
    std::int64_t firstStep; // steps of the column's earlier points
};

struct IcebergColumnScan {
    std::vector<IcebergGridPoint> points; // in drawing order
    std::int64_t steps = 0; // of the whole column
};

void ScanIcebergColumn(const IcebergColumnInput& input, IcebergColumnScan& scan);

// Places the points from firstPoint to endPoint - 1, in drawing order (at each step the reflection, then the
// ice), with random the sequence at the column's start.
void PlaceIcebergPoints(const IcebergColumnInput& input, const IcebergColumnScan& scan, int firstPoint, int endPoint,
                        UniformRandomSequence random, const PixelGrid& grid, PlacedPixels& out);
