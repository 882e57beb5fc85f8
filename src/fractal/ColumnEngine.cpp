#include "fractal/ColumnEngine.h"

#include "fractal/ColumnLookAhead.h"
#include "fractal/JobScheduler.h"
#include "fractal/RowBlockWriters.h"

#include <QThread>

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int>& workerCount()
{
    static std::atomic<int> count{DefaultRenderWorkerCount()};
    return count;
}

// Without workers: every column scanned, placed and drawn in turn by the calling thread.
bool drawColumnsInTurn(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                       const std::function<bool(long)>& afterColumn)
{
    PlacedPixels placed;
    for (long index = 0; index < job.columnCount(); ++index) {
        const std::unique_ptr<ColumnJob::Column> column = job.column(index);
        column->random = random;
        job.scan(*column);
        for (int piece = 0; piece < column->pieces; ++piece) {
            placed.pixels.clear();
            placed.bounds = PixelBounds();
            job.place(*column, piece, placed);
            surface.setPlacedPixels(placed);
        }
        random.skip(column->randomValues);
        if (!afterColumn(index)) {
            return false;
        }
    }
    return true;
}
}

bool DrawColumns(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                 const std::function<bool(long column)>& afterColumn, const ColumnDrawing& drawing)
{
    const int workers = RenderWorkerCount() == 0 ? 0 : JobScheduler::shared().useWorkers(RenderWorkerCount());
    if (workers == 0) {
        return drawColumnsInTurn(job, surface, random, afterColumn);
    }
    if (job.columnCount() == 0) {
        return true;
    }
    if (drawing.writes == ColumnWrites::OnWorkers && RowBlockWriters::PayOn(surface)) {
        RowBlockWriters columns(job, surface, drawing, workers);
        return columns.draw(random, afterColumn);
    }
    ColumnLookAhead columns(job, surface, drawing, workers);
    return columns.draw(random, afterColumn);
}

int RenderWorkerCount()
{
    return workerCount().load();
}

void SetRenderWorkerCount(int workers)
{
    workerCount().store(std::max(0, workers));
}

int DefaultRenderWorkerCount()
{
    const int cores = QThread::idealThreadCount();
    return cores >= 2 ? cores : 0;
}
