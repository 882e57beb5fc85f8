#pragma once

#include "engine/ColumnDrawing.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

// How a drawing of columns runs, decided from what it is and what else the process draws, all passed in: the
// thresholds of every path live here, with the measurements behind them.

// The paths a drawing of columns can take.
enum class DrawingPath {
    Alone, // every column scanned, placed and written on the calling thread
    WorkersAhead, // the workers scan and place ahead from the first column; the calling thread writes in order
    WorkersAheadByPace, // begun alone; the rest goes the WorkersAhead way once its pace says it is worth it
    WorkersWrite, // the workers place and write too, each block of rows by one worker at a time
    RangesOnLayers, // every column scanned first; runs of them drawn side by side onto layers, laid over in order
};

struct DrawingPolicyInputs {
    int workers = 0; // the render workers that drawings may use now; 0 for none
    int priority = DrawingPriority::OutermostWindowDrawing;
    ColumnWrites writes = ColumnWrites::OnCaller;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    // The threads drawing beside the window when this drawing began, its own included; 0 for the window's drawings.
    int sideDrawingsAtOnce = 0;
};

DrawingPath ChooseDrawingPath(const DrawingPolicyInputs& inputs);

// Once nearly as many threads draw beside the window as there are workers, each core has a calling thread to keep
// busy already, and handing columns out only adds hand-offs between threads: with one drawing a core, a third more
// processor time a scene. Measured break-even: about four drawings for five workers; never for two. The window's own
// drawings keep the workers whatever else runs.
constexpr int FewestSideDrawingsAlone = 3;
struct SideDrawingsPerWorkers {
    int drawings;
    int workers;
};
constexpr SideDrawingsPerWorkers SideDrawingsAloneFrom{4, 5};

// On a smaller surface, sorting the pixels by block costs more than the calling thread takes to write them alone
// (measured at scale 4: 20 % slower; at 8: twice as fast; at 16: three times).
constexpr long long RowBlockWritesFrom = 8'000'000;

// On a surface of these sizes, a drawing that the workers may write draws runs of its columns onto layers of their
// own (RangesOnLayers.h), a layer for each thread within LayersMemory: a scene of scale 1 or 2 on sixteen threads.
// Above, the layers' memory would leave too few threads a layer; below (a preview), its three rounds of tasks cost
// more than the drawing. Only for a drawing beside the window that began alone (the renderer's scene, a small
// poster): where other scenes draw at once (a gallery, whose scenes are the window's, or a journey's frames), each
// with its calling thread, the cores are busy already, and a drawing's later rounds of tasks wait behind the others'
// jobs: a gallery of nine took half as long again.
constexpr long long RangesOnLayersFrom = 200'000;
constexpr long long RangesOnLayersUpTo = 1'200'000;
constexpr std::size_t LayersMemory = std::size_t(80) << 20;
// The layers of a surface for that many threads, the calling thread's included.
int RangeLayerCount(int surfaceWidth, int surfaceHeight, int threads);

// The blocks of rows that the workers write: one for each worker, none thinner than a few rows.
constexpr int MaxRowBlocks = 64;
constexpr int FewestRowsInBlock = 16;
int RowBlockCount(int surfaceHeight, int workers);

// Small drawings (a sea, an iceberg of dust, a preview) cost less than waking the workers for each of their columns:
// the calling thread of a drawing beside the window begins alone, and hands the rest over once the columns left, at
// its pace so far, would take longer than this. A scene at c = 0 hands over after its first column.
constexpr std::chrono::microseconds HandOverFrom{2000};

// The pace of a drawing that begins alone, from the processor time of its calling thread: its pace is the work of
// its columns, not the moments that another process took its core, which on a busy machine made a scene of empty
// columns look long enough for the workers.
class PaceOfColumns {
public:
    PaceOfColumns(long columns, std::chrono::nanoseconds start);

    // Before each column from the first on, in order, with the thread's processor time then: whether the rest goes
    // to the workers.
    bool handsOverBefore(long index, std::chrono::nanoseconds now);

private:
    long columns_;
    std::chrono::nanoseconds start_;
    std::chrono::nanoseconds afterFirst_;
};

// How far the workers may run ahead of the column being drawn: in columns, and in placed pixels (8 bytes each), so
// that memory stays bounded when columns are large. A column is placed whatever its size once no other is held
// placed and not yet written, so that the column being drawn always is.
constexpr int ColumnsAheadPerWorker = 2;
constexpr int FewestColumnsAhead = 4;
constexpr std::size_t PixelsAhead = std::size_t(8) << 20;
int ColumnsAheadFor(int workers);
// Whether a column of columnPixels may be placed ahead while pixelsPlacing are placed and not yet written.
bool PlacesAhead(std::size_t pixelsPlacing, std::size_t columnPixels);

// Enough steps to make a piece of a column worth a worker's claim, few enough that the workers share a column
// evenly. A poster's columns hold about K times the steps of the window's: its pieces grow with K from 4 on, since
// each claim and report takes the drawing's lock, which fifteen workers placing pieces of 2048 steps kept busy (K = 8
// took 1.25 times as long, K = 16 1.1 times).
constexpr std::int64_t PieceSteps = 2048;
std::int64_t PieceStepsAt(int scale);
