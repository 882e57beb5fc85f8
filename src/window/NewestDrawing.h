#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class BackgroundJob;

// The pictures that a part of the window draws off the event thread and shows when done, of which only the newest
// asked for matters (a live scene, the gallery's grid, a keyframe's picture): one drawing runs at a time, as a
// background job; one asked for while another runs waits for its end, in place of any that waited before, so
// nothing piles up in a queue. What a drawing gives is handed over on the event thread.
class NewestDrawing : public QObject {
    Q_OBJECT
public:
    // Runs on the drawing's thread and keeps what it draws where its Ended finds it; it may end early once the stop
    // flag is set, and may throw std::bad_alloc.
    using Draw = std::function<void(const std::atomic<bool>& stop)>;
    // On the event thread, once the drawing ended: drawn when it ran to its end, unstopped, with the memory and the
    // thread it needed.
    using Ended = std::function<void(bool drawn)>;

    explicit NewestDrawing(QObject* parent = nullptr);
    // The running drawing is stopped and waited for; nothing more is told.
    ~NewestDrawing() override;

    // Drawn once the running one ends, in place of any that waited.
    void request(Draw draw, Ended ended);
    // The same, and the running one is stopped, its end told as not drawn.
    void replace(Draw draw, Ended ended);
    // The running one is stopped and the waiting one dropped, untold.
    void stop();
    bool idle() const { return running_ == nullptr; }

private:
    struct Drawing {
        Draw draw;
        Ended ended;
    };
    void start(Drawing drawing);
    void job_Ended(const QString& failure);

    std::unique_ptr<BackgroundJob> running_;
    Ended runningEnded_;
    std::unique_ptr<Drawing> waiting_;
};
