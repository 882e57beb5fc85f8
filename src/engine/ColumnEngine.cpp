/*
 * Draws a job's columns either on the calling thread or with the shared render workers, as the
 * drawing policy chooses from the worker count, priority, write mode, surface size and number of
 * side drawings. The paced path starts on the calling thread and may pass the remaining columns to
 * the in-order writer, with the index and the random sequence carrying over. Each path that asks
 * for workers falls back to drawing in turn when it gets none. The worker count is one
 * process-wide atomic, read once per drawing.
 */
#include "engine/ColumnEngine.h"

#include "engine/CoreCount.h"
#include "engine/DrawingPolicy.h"
#include "engine/InOrderWriter.h"
#include "engine/SideDrawingCount.h"
#include "engine/JobScheduler.h"
#include "engine/RangesOnLayers.h"
#include "engine/RowBlockWriters.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

namespace {
std::atomic<int>& workerCount()
{
    // Set up on the first call, so the cores are counted once and later changes go through the
    // store.
    static std::atomic<int> count{DefaultRenderWorkerCount()};
    return count;
}

// The processor time of the calling thread, which a drawing's pace is taken from.
std::chrono::nanoseconds threadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Columns scanned, placed and drawn in turn by the calling thread, from next on, until handOver(next) says that the
// rest goes to the workers. False when afterColumn stops it; next is then where the rest begins.
bool drawColumnsInTurn(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                       const std::function<bool(long)>& afterColumn, long& next,
                       const std::function<bool(long)>& handOver = {})
{
    // One buffer serves all pieces, so clearing it between them can reuse its memory.
    PlacedPixels placed;
    for (; next < job.columnCount(); ++next) {
        // Asked before the column is made: a handover at 12 leaves columns 0 to 11 drawn and next
        // at 12.
        if (handOver && handOver(next)) {
            return true;
        }
        // Made only after the previous afterColumn has returned, so it reads whatever state that
        // hook left.
        const std::unique_ptr<ColumnJob::Column> column = job.column(next);
        column->random = random;
        job.scan(*column);
        for (int piece = 0; piece < column->pieces; ++piece) {
            placed.pixels.clear();
            placed.bounds = PixelBounds();
            job.place(*column, piece, placed);
            surface.setPlacedPixels(placed);
        }
        // The column worked on a copy, so the shared sequence must be moved past its values before
        // afterColumn or the next column uses it.
        random.skip(column->randomValues);
        if (!afterColumn(next)) {
            return false;
        }
    }
    return true;
}
}

bool DrawColumns(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                 const std::function<bool(long column)>& afterColumn, const ColumnDrawing& drawing)
{
    if (job.columnCount() == 0) {
        return true;
    }
    // What else the process draws and with how many workers: read here, and passed on from here alone.
    const SideDrawingCount beside(drawing.priority);
    // Kept in a local so that the choice of path and the request for workers use the same number.
    const int workersWanted = RenderWorkerCount();
    JobScheduler& scheduler = JobScheduler::shared();
    const DrawingPath path = ChooseDrawingPath(
        {workersWanted, drawing.priority, drawing.writes, surface.width(), surface.height(), beside.atOnce()});

    long next = 0;
    switch (path) {
    case DrawingPath::Alone:
        return drawColumnsInTurn(job, surface, random, afterColumn, next);
    case DrawingPath::WorkersWrite:
        if (const int workers = scheduler.useWorkers(workersWanted); workers > 0) {
            RowBlockWriters columns(job, surface, drawing, workers, RowBlockCount(surface.height(), workers));
            return columns.draw(random, afterColumn);
        }
        return drawColumnsInTurn(job, surface, random, afterColumn, next);
    case DrawingPath::RangesOnLayers:
        if (const int workers = scheduler.useWorkers(workersWanted); workers > 0) {
            return DrawRangesOnLayers(job, surface, random, afterColumn, drawing,
                                      RangeLayerCount(surface.width(), surface.height(), workers + 1));
        }
        return drawColumnsInTurn(job, surface, random, afterColumn, next);
    case DrawingPath::WorkersAheadByPace: {
        // Processor time leaves out the time this thread spends waiting or preempted.
        PaceOfColumns pace(job.columnCount(), threadTime());
        if (!drawColumnsInTurn(job, surface, random, afterColumn, next,
                               [&](long index) { return pace.handsOverBefore(index, threadTime()); })) {
            return false;
        }
        // The pace never asked for a handover, so no workers are needed.
        if (next == job.columnCount()) {
            return true;
        }
        break;
    }
    case DrawingPath::WorkersAhead:
        break;
    }
    const int workers = scheduler.useWorkers(workersWanted);
    // After a paced start next may be past 0, and drawing goes on from there.
    if (workers == 0) {
        return drawColumnsInTurn(job, surface, random, afterColumn, next);
    }
    InOrderWriter columns(job, surface, drawing, workers);
    return columns.draw(random, afterColumn, next);
}

int RenderWorkerCount()
{
    return workerCount().load();
}

void SetRenderWorkerCount(int workers)
{
    // Negative counts become 0, which means no workers.
    workerCount().store(std::max(0, workers));
}

int DefaultRenderWorkerCount()
{
    const int cores = CoreCount();
    // One core gives 0 workers, eight give 8.
    return cores >= 2 ? cores : 0;
}
