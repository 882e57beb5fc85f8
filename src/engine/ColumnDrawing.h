#pragma once

#include <atomic>

// Who may write the pixels. OnCaller: every pixel is written on the calling thread in drawing order, and the hook
// after each column runs there after every column; it may change the layer's state, the sequence or the surface (a
// yield to the event loop). OnWorkers: the workers write too, so that every pixel still ends with the colour of its
// last writer in drawing order: on a poster's large surface each block of rows by one worker at a time, column after
// column, and on a scene's small one each run of columns onto a layer of its own, the layers laid over in order; the
// hook then runs on the calling thread now and then (about ten times a second with the last column written, or for
// every column of a run once the run is drawn onto its layer), and must change nothing that the drawing reads.
enum class ColumnWrites { OnCaller, OnWorkers };

// Which of the drawings running at once the workers serve first: the higher, the sooner. The window's drawings pass
// their nesting depth, 1 for one started from the event loop and one more inside each yield, so that the drawing
// the user last asked for goes first; the frames of an animation come after them, and a poster, drawn beside the
// window, after everything else.
namespace DrawingPriority {
constexpr int OutermostWindowDrawing = 1;
// The window's drawings nest at most this deep: deeper nesting would overflow the stack (a held Enter key repeats
// 30 times a second), so a drawing command that would go deeper is dropped.
constexpr int InnermostWindowDrawing = 64;
constexpr int AnimationFrame = -1;
constexpr int Poster = -2;
}

// How a drawing of columns runs besides what it draws.
struct ColumnDrawing {
    int priority = DrawingPriority::OutermostWindowDrawing;
    ColumnWrites writes = ColumnWrites::OnCaller;
    const std::atomic<bool>* stop = nullptr; // when set, every wait of the drawing looks at it too

    bool stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
};
