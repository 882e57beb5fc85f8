#pragma once

#include <QElapsedTimer>

#include <chrono>
#include <vector>

class SurfaceView;

// The hand-over to the event loop while a drawing runs. The drawing yields after every column, far more often
// than the screen can show, so the changed areas go to the views at most once per frame; the pixels
// themselves are never touched here.
class RepaintPacer {
public:
    static constexpr std::chrono::milliseconds FrameInterval{16};

    explicit RepaintPacer(std::vector<SurfaceView*> views);

    // Shows the changes if a frame has passed since they were last shown, then handles every waiting event
    // once. A handler run from here may itself draw and yield.
    void yieldToEvents();

    // Shows every change now: for the last points of a drawing, which no later yield would show.
    void flush();

private:
    std::vector<SurfaceView*> views_;
    QElapsedTimer sinceFlush_;
};
