#pragma once

#include "journey/Journey.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

// Plays a journey live at K = 1, keeping time: the frame due now is drawn, one drawing at a time on a thread of
// its own, and frames whose time passed meanwhile are dropped, so nothing waits in a queue. Seeking draws the
// frame asked for, the last one asked for when several come during a drawing.
class JourneyPlayer : public QObject {
    Q_OBJECT
public:
    // Draws one frame, on the player's thread; nothing when halted. Throws std::bad_alloc when memory runs out.
    using FrameDrawer = std::function<std::optional<QImage>(const FractalParameters&, const std::atomic<bool>* halt)>;
    // The scene of the frame's c at K = 1, beside the window's own drawings.
    static std::optional<QImage> DrawFrame(const FractalParameters& parameters, const std::atomic<bool>* halt);

    explicit JourneyPlayer(QObject* parent = nullptr, FrameDrawer drawFrame = DrawFrame);
    // Stops the drawing in progress and waits for it.
    ~JourneyPlayer() override;

    // Only a journey without a problem; playback pauses and the first frame is drawn.
    void setJourney(const Journey& journey);
    int frameCount() const { return int(points_.size()); }
    ParameterPoint frameC(int frame) const { return points_.at(std::size_t(frame)); }

    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    void seek(int frame);

signals:
    // The newest finished frame, on the event thread.
    void frameShown(int frame, const QImage& picture);
    // Playback of a journey without a loop reached its last frame.
    void finished();

private:
    void tick();
    int dueFrame() const;
    void draw(int frame);
    void drawing_Finished(int generation, int frame, const QImage& picture);
    // A frame that could not be drawn (no memory, no thread) is not shown; playback goes on with the next one due.
    void drawing_Failed(int generation);
    void stopDrawing();

    Journey journey_;
    std::vector<ParameterPoint> points_;
    QTimer ticks_;
    QElapsedTimer clock_;
    bool playing_ = false;
    int startFrame_ = 0; // where the clock started
    int wanted_ = -1; // the frame to show when not playing; -1 when shown
    int shown_ = -1;
    bool drawing_ = false;
    int generation_ = 0; // a drawing of an earlier journey is not shown
    FrameDrawer drawFrame_;
    std::thread thread_;
    std::atomic<bool> halt_{false};
};
