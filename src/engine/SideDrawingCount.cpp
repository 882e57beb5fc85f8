/*
 * Keeps a process-wide count of drawing threads, changed only at a thread's outermost counted
 * drawing.
 */
#include "engine/SideDrawingCount.h"

#include "engine/ColumnDrawing.h"

#include <atomic>

namespace {
std::atomic<int> threadsDrawing{0};
thread_local int nested = 0; // this thread's drawings beside the window in progress
}

SideDrawingCount::SideDrawingCount(int priority)
    : counted_(priority < DrawingPriority::OutermostWindowDrawing)
    , atOnce_(0)
{
    if (counted_) {
        atOnce_ = nested++ == 0 ? ++threadsDrawing : threadsDrawing.load();
    }
}

// Must run on the constructing thread, whose own depth it lowers.
SideDrawingCount::~SideDrawingCount()
{
    if (counted_ && --nested == 0) {
        --threadsDrawing;
    }
}
