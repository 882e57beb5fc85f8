#pragma once

// A drawing beside the window's (a priority below the window's: frames, posters, the scenes of a batch), counted
// while it lasts. The count is of threads: the drawings nested on one thread count once. A scene holds one across
// its layers, so that it stays counted between them.
class SideDrawingCount {
public:
    explicit SideDrawingCount(int priority);
    ~SideDrawingCount();
    SideDrawingCount(const SideDrawingCount&) = delete;
    SideDrawingCount& operator=(const SideDrawingCount&) = delete;

    bool counted() const { return counted_; }
    // Once nearly as many threads draw beside the window as there are workers, each core has a calling thread to
    // keep busy already, and handing columns out only adds hand-offs between threads: with one drawing a core, a
    // third more processor time a scene. Measured break-even: about four drawings for five workers; never for two.
    // The window's own drawings keep the workers whatever else runs.
    bool drawsAlone(int workers) const { return counted_ && atOnce_ >= 3 && 5 * atOnce_ >= 4 * workers; }

private:
    bool counted_;
    int atOnce_; // this thread included, when it began
};
