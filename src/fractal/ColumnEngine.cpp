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

// The drawings of columns in progress beside the window's, on any thread: frames, posters, scenes of a batch.
class DrawingBesideTheWindow {
public:
    explicit DrawingBesideTheWindow(const ColumnDrawing& drawing)
        : counted_(drawing.priority < DrawingPriority::OutermostWindowDrawing)
        , atOnce_(counted_ ? ++inProgress() : 0)
    {
    }
    ~DrawingBesideTheWindow()
    {
        if (counted_) {
            --inProgress();
        }
    }
    DrawingBesideTheWindow(const DrawingBesideTheWindow&) = delete;
    DrawingBesideTheWindow& operator=(const DrawingBesideTheWindow&) = delete;

    // Once there are nearly as many such drawings at once as workers, each core has a calling thread to keep busy
    // already, and handing columns out only adds hand-offs between threads: with one drawing a core, a third more
    // processor time a scene. Measured break-even: about four drawings for five workers. The window's own drawings
    // keep the workers whatever else runs.
    bool drawsAlone(int workers) const { return counted_ && atOnce_ >= 2 && 5 * atOnce_ >= 4 * workers; }

private:
    static std::atomic<int>& inProgress()
    {
        static std::atomic<int> count{0};
        return count;
    }

    bool counted_;
    int atOnce_; // this one included, when it began
};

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
    const DrawingBesideTheWindow beside(drawing);
    const int workers = RenderWorkerCount() == 0 || beside.drawsAlone(RenderWorkerCount())
        ? 0
        : JobScheduler::shared().useWorkers(RenderWorkerCount());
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
