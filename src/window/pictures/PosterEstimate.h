#pragma once

#include "fractal/FractalParameters.h"

#include <QString>

#include <vector>

// What a poster of the scene will cost on this machine, from the work of the picture. At scale K the iceberg's grid
// has K times as many columns and rows, each column K times as many steps; the rest of the drawing (the sea's
// candidates, the surface, the PNG) grows with the pixels, K². The cost of a step is measured on the steps of the
// scene's columns at scale 1 on one thread, without the fixed costs of a drawing, which a picture at scale 1 is mostly
// made of, and shared by the workers as much as they were seen to share it; the rest from the scene without its
// iceberg and the scene's PNG, both at scale 1 and on the workers.
struct PosterEstimate {
    double stepSeconds = 0.0; // one step of a column, on one thread
    double pixelSeconds = 0.0; // the rest of the work, per pixel, on the workers
    double workers = 1.0; // what the workers a poster is drawn on do together, in threads alone
    std::vector<double> tops; // the heights of the columns of ice at scale 1, one per grid point
    double bytesPerPixel = 0.0; // of the scene's PNG

    // The steps of the iceberg at a scale: at each grid point of scale 1, K² of the scale's, each with the heights of
    // the scale up to the top.
    double steps(int scale) const;
    double seconds(int scale) const;
    double bytes(int scale) const;
};

// Measures the columns, draws the scene without its iceberg and encodes the scene, which takes a fraction of a
// second.
PosterEstimate MeasurePosterEstimate(const FractalParameters& parameters);

// "circa 12 s", "circa 3 min", "circa 9 MB", in Italian.
QString EstimatedTime(double seconds);
QString EstimatedSize(double bytes);
