#pragma once

#include "fractal/FractalParameters.h"

#include <QString>

// What a poster of the scene will cost on this machine, from one scene drawn at scale 1 as a poster is drawn (on
// every core) and written as a PNG: at scale K the iceberg's grid has K times as many columns and rows, each column
// K times as tall, so the time grows as K³; the file grows with the pixels, K².
struct PosterEstimate {
    double sceneSeconds = 0.0; // the scene at scale 1
    double bytesPerPixel = 0.0; // of its PNG

    double seconds(int scale) const { return sceneSeconds * scale * scale * scale; }
    double bytes(int scale) const;
};

// Draws and encodes the scene once, which takes a fraction of a second.
PosterEstimate MeasurePosterEstimate(const FractalParameters& parameters);

// "circa 12 s", "circa 3 min", "circa 9 MB", in Italian.
QString EstimatedTime(double seconds);
QString EstimatedSize(double bytes);
