#include "engine/DrawingPolicy.h"

#include <algorithm>

DrawingPath ChooseDrawingPath(const DrawingPolicyInputs& inputs)
{
    const bool besideWindow = inputs.priority < DrawingPriority::OutermostWindowDrawing;
    const int atOnce = inputs.sideDrawingsAtOnce;
    const bool sideDrawingsFillTheWorkers = atOnce >= FewestSideDrawingsAlone
        && SideDrawingsAloneFrom.workers * atOnce >= SideDrawingsAloneFrom.drawings * inputs.workers;
    if (inputs.workers <= 0 || (besideWindow && sideDrawingsFillTheWorkers)) {
        return DrawingPath::Alone;
    }
    const long long area = (long long)inputs.surfaceWidth * inputs.surfaceHeight;
    if (inputs.writes == ColumnWrites::OnWorkers && area >= RowBlockWritesFrom) {
        return DrawingPath::WorkersWrite;
    }
    if (inputs.writes == ColumnWrites::OnWorkers && area >= RangesOnLayersFrom && area <= RangesOnLayersUpTo
        && besideWindow && atOnce == 1) {
        return DrawingPath::RangesOnLayers;
    }
    // The window's drawings take the workers from their first column: a scene at preset 1 begins with many cheap
    // columns, and waiting for the estimate would cost it a quarter of its time.
    return besideWindow ? DrawingPath::WorkersAheadByPace : DrawingPath::WorkersAhead;
}

int RangeLayerCount(int surfaceWidth, int surfaceHeight, int threads)
{
    const std::size_t layer = std::max<std::size_t>(1, std::size_t(surfaceWidth) * std::size_t(surfaceHeight) * 4);
    return int(std::clamp<std::size_t>(LayersMemory / layer, 1, std::size_t(std::max(1, threads))));
}

int RowBlockCount(int surfaceHeight, int workers)
{
    return std::clamp(surfaceHeight / FewestRowsInBlock, 1, std::min(workers, MaxRowBlocks));
}

PaceOfColumns::PaceOfColumns(long columns, std::chrono::nanoseconds start)
    : columns_(columns)
    , start_(start)
    , afterFirst_(start)
{
}

bool PaceOfColumns::handsOverBefore(long index, std::chrono::nanoseconds now)
{
    if (index == 0) {
        return false;
    }
    if (index == 1) {
        // The first column pays what the drawing pays once (its code and tables brought in): the pace is taken from
        // the second on, unless the first alone took that long.
        afterFirst_ = now;
        return now - start_ >= HandOverFrom;
    }
    return (now - afterFirst_) * (columns_ - index) >= HandOverFrom * (index - 1);
}

int ColumnsAheadFor(int workers)
{
    return std::max(FewestColumnsAhead, ColumnsAheadPerWorker * workers);
}

bool PlacesAhead(std::size_t pixelsPlacing, std::size_t columnPixels)
{
    return pixelsPlacing + columnPixels <= PixelsAhead;
}

std::int64_t PieceStepsAt(int scale)
{
    return PieceSteps * std::max(1, scale / 2);
}
