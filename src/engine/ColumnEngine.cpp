#include "engine/ColumnEngine.h"

#include "engine/InOrderWriter.h"
#include "engine/SideDrawingCount.h"
#include "engine/JobScheduler.h"
#include "engine/RowBlockWriters.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

namespace {
std::atomic<int>& workerCount()
{
    static std::atomic<int> count{DefaultRenderWorkerCount()};
    return count;
}

// Small drawings (a sea, an iceberg of dust, a preview) cost less than waking the workers for each of their columns:
// the calling thread of a drawing beside the window begins alone, and hands the rest over once the columns left, at its
// pace so far, would take longer than this. A scene at c = 0 hands over after its first column.
constexpr std::chrono::microseconds HandOverFrom{2000};

// The processor time of the calling thread: its pace is the work of its columns, not the moments that another
// process took its core, which on a busy machine made a scene of empty columns look long enough for the workers.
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
    PlacedPixels placed;
    for (; next < job.columnCount(); ++next) {
        if (handOver && handOver(next)) {
            return true;
        }
        const std::unique_ptr<ColumnJob::Column> column = job.column(next);
        column->random = random;
        job.scan(*column);
        for (int piece = 0; piece < column->pieces; ++piece) {
            placed.pixels.clear();
            placed.bounds = PixelBounds();
            job.place(*column, piece, placed);
            surface.setPlacedPixels(placed);
        }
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
    const SideDrawingCount beside(drawing.priority);
    const int wanted = beside.drawsAlone(RenderWorkerCount()) ? 0 : RenderWorkerCount();
    long next = 0;
    if (wanted == 0) {
        return drawColumnsInTurn(job, surface, random, afterColumn, next);
    }
    if (drawing.writes == ColumnWrites::OnWorkers && RowBlockWriters::PayOn(surface)) {
        if (const int workers = JobScheduler::shared().useWorkers(wanted); workers > 0) {
            RowBlockWriters columns(job, surface, drawing, workers);
            return columns.draw(random, afterColumn);
        }
        return drawColumnsInTurn(job, surface, random, afterColumn, next);
    }
    const auto start = threadTime();
    auto afterFirst = start;
    const long count = job.columnCount();
    const auto handOver = [&](long index) {
        // The window's drawings take the workers from their first column: a scene at preset 1 begins with many
        // cheap columns, and waiting for the estimate would cost it a quarter of its time.
        if (!beside.counted()) {
            return true;
        }
        if (index == 0) {
            return false;
        }
        const auto now = threadTime();
        if (index == 1) {
            // The first column pays what the drawing pays once (its code and tables brought in): the pace is taken
            // from the second on, unless the first alone took that long.
            afterFirst = now;
            return now - start >= HandOverFrom;
        }
        return (now - afterFirst) * (count - index) >= HandOverFrom * (index - 1);
    };
    if (!drawColumnsInTurn(job, surface, random, afterColumn, next, handOver)) {
        return false;
    }
    const int workers = next == count ? 0 : JobScheduler::shared().useWorkers(wanted);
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
    workerCount().store(std::max(0, workers));
}

int DefaultRenderWorkerCount()
{
    const int cores = QThread::idealThreadCount();
    return cores >= 2 ? cores : 0;
}
