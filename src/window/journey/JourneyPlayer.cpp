#include "window/journey/JourneyPlayer.h"

#include "fractal/ScenePictures.h"
#include "window/BackgroundJob.h"

#include <algorithm>
#include <cmath>
#include <new>

struct JourneyPlayer::Drawing {
    long long position;
    int frame;
    int scale;
    int run;
    QElapsedTimer started;
    std::shared_ptr<std::optional<QImage>> picture = std::make_shared<std::optional<QImage>>();
    std::unique_ptr<BackgroundJob> job = std::make_unique<BackgroundJob>();
};

std::optional<QImage> JourneyPlayer::DrawFrame(const PlayerFrame& frame)
{
    return DrawScenePicture(frame.parameters, frame.scale, {}, frame.halt, {}, frame.priority);
}

JourneyPlayer::JourneyPlayer(QObject* parent, FrameDrawer drawFrame, int priority)
    : QObject(parent)
    , drawFrame_(std::move(drawFrame))
    , priority_(priority)
{
    // Often enough to show each frame within a few milliseconds of its time.
    ticks_.setInterval(4);
    ticks_.setTimerType(Qt::PreciseTimer);
    connect(&ticks_, &QTimer::timeout, this, &JourneyPlayer::tick);
}

JourneyPlayer::~JourneyPlayer()
{
    stopDrawings();
}

void JourneyPlayer::stopDrawings()
{
    for (const std::unique_ptr<Drawing>& drawing : drawings_) {
        drawing->job->stop();
    }
    // Each job waits for its thread.
    drawings_.clear();
    ready_.clear();
}

int JourneyPlayer::drawingsOfThisRun() const
{
    return int(std::count_if(drawings_.begin(), drawings_.end(),
                             [this](const std::unique_ptr<Drawing>& drawing) { return drawing->run == run_; }));
}

void JourneyPlayer::setJourney(const Journey& journey, int frame)
{
    stopPlaying();
    returnToScreenScale();
    stopDrawings();
    ++run_;
    journey_ = journey;
    points_ = JourneyFramePoints(journey_);
    shown_ = -1;
    shownPosition_ = -1;
    wanted_ = -1;
    seek(frame);
}

void JourneyPlayer::setScreenScale(int scale)
{
    scale = std::max(scale, 1);
    if (scale == screenScale_) {
        return;
    }
    screenScale_ = scale;
    drawingMs_ = 0.0;
    drawingsTimed_ = 0;
    returnToScreenScale();
}

void JourneyPlayer::returnToScreenScale()
{
    if (playingScale_ != screenScale_) {
        playingScale_ = screenScale_;
        drawingMs_ = 0.0;
        drawingsTimed_ = 0;
        emit playingScaleChanged(playingScale_);
    }
}

void JourneyPlayer::play()
{
    if (points_.empty()) {
        return;
    }
    stopPlaying();
    if (!journey_.loop && shown_ == frameCount() - 1) {
        shown_ = -1;
        startFrame_ = 0;
    } else {
        startFrame_ = std::max(shown_, 0);
    }
    // Each play tries the screen's K again: what the machine could not keep up with may have been a passing load.
    returnToScreenScale();
    // The frame on the screen stands for its own time.
    shownPosition_ = shown_ == startFrame_ ? startFrame_ : startFrame_ - 1;
    lastStarted_ = shownPosition_;
    playing_ = true;
    wanted_ = -1;
    clock_.start();
    ticks_.start();
    tick();
}

void JourneyPlayer::pause()
{
    const bool wasPlaying = playing_;
    stopPlaying();
    if (!wasPlaying) {
        return;
    }
    returnToScreenScale();
    // The frame playback stopped at stays on the screen as a still, and stills are at the screen's K.
    if (shown_ >= 0 && shownScale_ != screenScale_) {
        seek(shown_);
    }
}

void JourneyPlayer::stopPlaying()
{
    if (playing_) {
        // What was drawn for later times is not shown.
        ++run_;
        for (const std::unique_ptr<Drawing>& drawing : drawings_) {
            drawing->job->stop();
        }
        ready_.clear();
    }
    playing_ = false;
    ticks_.stop();
}

void JourneyPlayer::seek(int frame)
{
    if (points_.empty()) {
        return;
    }
    frame = std::clamp(frame, 0, frameCount() - 1);
    if (playing_) {
        stopPlaying();
        shown_ = -1;
        startFrame_ = frame;
        shownPosition_ = frame - 1;
        lastStarted_ = shownPosition_;
        playing_ = true;
        clock_.start();
        ticks_.start();
        tick();
        return;
    }
    wanted_ = frame;
    if (drawingsOfThisRun() == 0) {
        draw(frame, screenScale_);
    }
}

long long JourneyPlayer::positionAt(double aheadMs) const
{
    return startFrame_ + (long long)(std::floor((double(clock_.elapsed()) + aheadMs) * journey_.fps / 1000.0));
}

int JourneyPlayer::frameOf(long long position) const
{
    const long long count = frameCount();
    return int(journey_.loop ? position % count : std::min(position, count - 1));
}

void JourneyPlayer::tick()
{
    if (!playing_) {
        return;
    }
    showReady();
    if (!playing_) {
        return;
    }
    // As many drawings at once as keep up with the frames' pace, each for the frame due when it will be done.
    const int atOnce
        = drawingsTimed_ == 0
              ? 1
              : std::clamp(int(std::ceil(drawingMs_ * journey_.fps / 1000.0)), 1, MostDrawingsAtOnce);
    while (drawingsOfThisRun() < atOnce) {
        long long position = std::max(positionAt(drawingMs_), lastStarted_ + 1);
        if (!journey_.loop) {
            // The last frame is drawn however late, since playback ends with it.
            if (lastStarted_ >= frameCount() - 1) {
                return;
            }
            position = std::min<long long>(position, frameCount() - 1);
        }
        draw(position, playingScale_);
    }
}

void JourneyPlayer::draw(long long position, int scale)
{
    auto drawing = std::make_unique<Drawing>();
    drawing->position = position;
    drawing->frame = playing_ ? frameOf(position) : int(position);
    drawing->scale = scale;
    drawing->run = run_;
    drawing->started.start();
    // Parented too, so that an ended job let go goes with the player should the event loop not delete it first.
    drawing->job->setParent(this);
    lastStarted_ = std::max(lastStarted_, position);
    Drawing* const made = drawing.get();
    connect(made->job.get(), &BackgroundJob::ended, this,
            [this, made](const QString& failure) { drawing_Ended(made, failure); });
    const PlayerFrame frame{JourneyFrameParameters(journey_, points_[std::size_t(made->frame)]), scale, priority_};
    drawings_.push_back(std::move(drawing));
    made->job->start([this, frame, picture = made->picture](const std::atomic<bool>& stop, std::atomic<double>&) {
        PlayerFrame asked = frame;
        asked.halt = &stop;
        try {
            *picture = drawFrame_(asked);
        } catch (const std::bad_alloc&) {
            // No memory left for a frame: it is not shown, and the window goes on.
            return QStringLiteral("memoria insufficiente");
        }
        return QString();
    });
}

void JourneyPlayer::drawing_Ended(Drawing* ended, const QString& failure)
{
    const auto found = std::find_if(drawings_.begin(), drawings_.end(),
                                    [ended](const std::unique_ptr<Drawing>& drawing) { return drawing.get() == ended; });
    if (found == drawings_.end()) {
        return;
    }
    std::unique_ptr<Drawing> drawing = std::move(*found);
    drawings_.erase(found);
    // Its thread has ended; the job goes once its signal has been told.
    drawing->job.release()->deleteLater();
    if (drawing->run != run_) {
        return;
    }
    const std::optional<QImage>& picture = *drawing->picture;
    if (!playing_) {
        if (picture && failure.isEmpty()) {
            shown_ = drawing->frame;
            shownScale_ = drawing->scale;
            emit frameShown(shown_, *picture);
        }
        // Paused, the last frame asked for meanwhile is drawn next; a failed one waits for the next seek.
        if (wanted_ >= 0 && wanted_ != drawing->frame) {
            draw(wanted_, screenScale_);
        } else {
            wanted_ = -1;
        }
        return;
    }
    if (drawing->scale == playingScale_ && picture) {
        const double ms = double(drawing->started.elapsed());
        drawingMs_ = drawingsTimed_ == 0 ? ms : 0.7 * drawingMs_ + 0.3 * ms;
        ++drawingsTimed_;
        fallBackIfSlow();
    }
    if (picture && failure.isEmpty() && drawing->position > shownPosition_) {
        const auto at = std::find_if(ready_.begin(), ready_.end(),
                                     [&](const Ready& ready) { return ready.position > drawing->position; });
        ready_.insert(at, Ready{drawing->position, drawing->frame, drawing->scale, *picture});
    } else if (!journey_.loop && drawing->frame == frameCount() - 1) {
        // The last frame could not be drawn: playback ends without it.
        pause();
        emit finished();
        return;
    }
    tick();
}

void JourneyPlayer::showReady()
{
    const long long now = positionAt(0.0);
    auto newest = ready_.end();
    for (auto each = ready_.begin(); each != ready_.end() && each->position <= now; ++each) {
        newest = each;
    }
    if (newest == ready_.end()) {
        return;
    }
    const Ready shown = *newest;
    ready_.erase(ready_.begin(), newest + 1);
    shown_ = shown.frame;
    shownPosition_ = shown.position;
    shownScale_ = shown.scale;
    emit frameShown(shown.frame, shown.picture);
    if (!journey_.loop && shown.frame == frameCount() - 1) {
        pause();
        emit finished();
    }
}

void JourneyPlayer::fallBackIfSlow()
{
    // A few frames first, the later ones drawn as many at once as playback draws.
    if (playingScale_ == 1 || drawingsTimed_ < 2 * MostDrawingsAtOnce) {
        return;
    }
    const double framesPerSecond = MostDrawingsAtOnce * 1000.0 / std::max(drawingMs_, 1.0);
    if (framesPerSecond >= std::min(double(journey_.fps), FewestFramesPerSecond)) {
        return;
    }
    --playingScale_;
    drawingMs_ = 0.0;
    drawingsTimed_ = 0;
    emit playingScaleChanged(playingScale_);
}
