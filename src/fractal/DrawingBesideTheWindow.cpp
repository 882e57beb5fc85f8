/*
 * Counts threads with drawings below the window's priority: nested ones on a thread count once.
 */
#include "fractal/DrawingBesideTheWindow.h"

#include "fractal/DrawingOrder.h"

#include <atomic>

namespace {
std::atomic<int> threadsDrawing{0};
thread_local int nested = 0; // this thread's drawings beside the window in progress
}

DrawingBesideTheWindow::DrawingBesideTheWindow(int priority)
    : counted_(priority < DrawingPriority::OutermostWindowDrawing)
    , atOnce_(0)
{
    if (counted_) {
        // With two other threads drawing, a thread's first drawing gets 3, and so does one nested
        // in it.
        atOnce_ = nested++ == 0 ? ++threadsDrawing : threadsDrawing.load();
    }
}

DrawingBesideTheWindow::~DrawingBesideTheWindow()
{
    if (counted_ && --nested == 0) {
        --threadsDrawing;
    }
}
