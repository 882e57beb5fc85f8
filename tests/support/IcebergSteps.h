#pragma once

#include "fractal/FractalParameters.h"
#include "fractal/IcebergColumn.h"
#include "fractal/SceneFormulas.h"

// The steps of the iceberg of a drawing at a scale, as its columns count them: what an estimate of the work is
// held to.
inline double IcebergStepsAt(const FractalParameters& parameters, int scale)
{
    IcebergColumnScan scan;
    double steps = 0.0;
    for (double X = 0.0; X <= IcebergGridWidth; X += parameters.GridStep / scale) {
        ScanIcebergColumn({X, parameters, scale}, scan);
        steps += double(scan.steps);
    }
    return steps;
}
