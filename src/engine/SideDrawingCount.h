#pragma once

// A drawing beside the window's (a priority below the window's: frames, posters, the scenes of a batch), counted
// while it lasts, for the engine's choice of how a drawing runs (DrawingPolicy.h). The count is of threads: the
// drawings nested on one thread count once. A scene holds one across its layers, so that it stays counted between
// them.
class SideDrawingCount {
public:
    explicit SideDrawingCount(int priority);
    ~SideDrawingCount();
    SideDrawingCount(const SideDrawingCount&) = delete;
    SideDrawingCount& operator=(const SideDrawingCount&) = delete;

    bool counted() const { return counted_; }
    // The threads drawing beside the window when this drawing began, its own included; 0 for the window's.
    int atOnce() const { return atOnce_; }

private:
    bool counted_;
    int atOnce_;
};
