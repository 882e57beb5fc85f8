#pragma once

#include "engine/ColumnDrawing.h"
#include "engine/ColumnJob.h"
#include "surface/DrawingSurface.h"
#include "surface/UniformRandom.h"

#include <functional>

// Draws every column of the job, continuing random. Columns are scanned and placed ahead on the render workers,
// shared with the other drawings of the process by priority; each column's random values start where the earlier
// columns leave the sequence, found from their scans. Before a column is drawn, work computed ahead from another
// input or sequence than it finds is dropped. A drawing beside the window (a priority below the window's) begins on
// its calling thread and hands its columns to the workers only once the rest looks worth it, and draws alone when
// there are nearly as many such drawings at once as workers (ChooseDrawingPath, DrawingPolicy.h). Where no worker
// thread can be started, the calling thread draws every column itself. afterColumn returns false to stop; so does
// DrawColumns then, and also when the drawing's stop is set while it waits.
bool DrawColumns(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                 const std::function<bool(long column)>& afterColumn, const ColumnDrawing& drawing);

// How many workers drawings started from now on use: by default one per core, none on a single core, where the
// calling thread computes every column itself. 0 means none.
int RenderWorkerCount();
void SetRenderWorkerCount(int workers);
int DefaultRenderWorkerCount();
