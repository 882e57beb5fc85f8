#pragma once

#include "engine/ColumnDrawing.h"
#include "surface/UniformRandom.h"

#include <functional>

// What a scene is drawn with besides its surface and parameters. The window passes the process-wide sequence, its
// hand-over to the event loop and its nesting depth as the priority; a poster or a test passes its own, so that a
// drawing can run on any thread.
struct DrawingContext {
    UniformRandomSequence& random; // the sequence that the drawing continues
    int scale = 1; // K: the picture K times larger and K times denser
    std::function<void()> yieldToEvents = {}; // after every column of the iceberg; empty for none
    std::function<void(double done)> progress = {}; // the part of the scene drawn so far, 0 to 1
    // Its priority, who writes (OnWorkers only where nothing the drawing reads changes before its end: no yield,
    // parameters of its own) and its stop, after which it ends after its current column or in a wait.
    ColumnDrawing drawing = {};
};
