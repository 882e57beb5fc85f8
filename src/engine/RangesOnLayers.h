#pragma once

#include "engine/ColumnDrawing.h"
#include "engine/ColumnJob.h"
#include "surface/DrawingSurface.h"
#include "surface/UniformRandom.h"

#include <functional>

// The drawings of a small surface without yields (a scene at the window's size or twice it, drawn for a file): every
// column is scanned first, then the columns are cut into runs of about equal work, each run drawn in drawing order
// by one thread onto a layer of its own, and the layers are laid over the surface in drawing order, so that every
// pixel still ends with the colour of its last writer. A scene's points mostly land on pixels that later points
// cover (at c = 0 and scale 1, 7.2 million writes on 131 thousand pixels), which on the other paths one thread writes
// alone; here each thread writes its run's, and laying the layers over reads a few values a pixel. afterColumn runs
// on the calling thread for every column in order, those of a run once the run is drawn, and must change nothing that
// the drawing reads. False when afterColumn or the stop ends it early; the surface and the sequence are then left as they were.
bool DrawRangesOnLayers(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                        const std::function<bool(long)>& afterColumn, const ColumnDrawing& drawing, int layerCount);
