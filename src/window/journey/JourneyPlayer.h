#pragma once

#include "engine/ColumnDrawing.h"
#include "journey/Journey.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BackgroundJob;

// What the player asks of one drawing of a frame.
struct PlayerFrame {
    FractalParameters parameters;
    int scale = 1;
    int priority = DrawingPriority::AnimationFrame;
    const std::atomic<bool>* halt = nullptr;
};

// Plays a journey live, keeping time: each frame is drawn as a background job of the window, a few at once where
// one drawing alone cannot keep up, for the frame that will be due when it is done; a frame is shown at its time,
// and frames whose time passed meanwhile are dropped, so nothing waits in a queue. Seeking draws the frame asked
// for, the last one asked for when several come during a drawing. It plays at the screen's scale K, and at a
// smaller one when the machine cannot draw frames at that K fast enough, which it tells; paused or ended, it is back
// at the screen's K, and the frame it stopped at is drawn again at that K.
class JourneyPlayer : public QObject {
    Q_OBJECT
public:
    // Draws one frame, on a thread of its own; nothing when halted. Throws std::bad_alloc when memory runs out.
    using FrameDrawer = std::function<std::optional<QImage>(const PlayerFrame& frame)>;
    // The scene of the frame's c at its scale, beside the window's own drawings.
    static std::optional<QImage> DrawFrame(const PlayerFrame& frame);

    // Under this many frames a second, live playback at a K falls back to a smaller one.
    static constexpr double FewestFramesPerSecond = 24.0;
    // More drawings at once than this only share the same cores.
    static constexpr int MostDrawingsAtOnce = 4;

    // The owner gives the priority of the drawings among the process's others.
    explicit JourneyPlayer(QObject* parent = nullptr, FrameDrawer drawFrame = DrawFrame,
                           int priority = DrawingPriority::AnimationFrame);
    // Stops the drawings in progress and waits for them.
    ~JourneyPlayer() override;

    // Only a journey without a problem; playback pauses and the frame given is drawn.
    void setJourney(const Journey& journey, int frame = 0);
    int frameCount() const { return int(points_.size()); }
    ParameterPoint frameC(int frame) const { return points_.at(std::size_t(frame)); }
    // The frame shown last, -1 before the first.
    int shownFrame() const { return shown_; }

    // The screen's K: stills are drawn at it, and playback starts at it.
    void setScreenScale(int scale);
    int screenScale() const { return screenScale_; }
    // The K that playback draws at: the screen's, a smaller one from when the machine could not keep up until the
    // playing pauses or ends.
    int playingScale() const { return playingScale_; }

    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    void seek(int frame);

signals:
    // The newest finished frame, on the event thread, at the time it is due when playing.
    void frameShown(int frame, const QImage& picture);
    // Playback of a journey without a loop reached its last frame.
    void finished();
    // Playback now draws at another K than before.
    void playingScaleChanged(int scale);

private:
    struct Drawing;

    void tick();
    // The position due at the clock's time plus ahead milliseconds: frames counted from the start without wrapping.
    long long positionAt(double aheadMs) const;
    int frameOf(long long position) const;
    void draw(long long position, int scale);
    void drawing_Ended(Drawing* drawing, const QString& failure);
    void showReady();
    void fallBackIfSlow();
    void stopPlaying();
    void returnToScreenScale();
    void stopDrawings();
    int drawingsOfThisRun() const;

    const FrameDrawer drawFrame_;
    const int priority_;
    Journey journey_;
    std::vector<ParameterPoint> points_;
    QTimer ticks_;
    QElapsedTimer clock_;
    bool playing_ = false;
    int startFrame_ = 0; // where the clock started
    int wanted_ = -1; // the frame to show when not playing; -1 when shown
    int shown_ = -1;
    long long shownPosition_ = -1;
    int shownScale_ = 1;
    long long lastStarted_ = -1; // the position of the newest drawing of this run
    int run_ = 0; // a drawing of an earlier journey, seek or play is not shown
    int screenScale_ = 1;
    int playingScale_ = 1;
    double drawingMs_ = 0.0; // how long a frame at the playing K takes, smoothed; 0 before the first
    int drawingsTimed_ = 0;
    std::vector<std::unique_ptr<Drawing>> drawings_;
    // Drawn ahead of their time, waiting for it, in the order of their positions.
    struct Ready {
        long long position;
        int frame;
        int scale;
        QImage picture;
    };
    std::vector<Ready> ready_;
};
