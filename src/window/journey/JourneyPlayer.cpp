#include "window/journey/JourneyPlayer.h"

#include "fractal/ScenePictures.h"

#include <cmath>
#include <new>
#include <system_error>

std::optional<QImage> JourneyPlayer::DrawFrame(const FractalParameters& parameters, const std::atomic<bool>* halt)
{
    return DrawScenePicture(parameters, 1, {}, halt, {}, DrawingPriority::AnimationFrame);
}

JourneyPlayer::JourneyPlayer(QObject* parent, FrameDrawer drawFrame)
    : QObject(parent)
    , drawFrame_(std::move(drawFrame))
{
    // Often enough to start each frame within a few milliseconds of its time.
    ticks_.setInterval(4);
    connect(&ticks_, &QTimer::timeout, this, &JourneyPlayer::tick);
}

JourneyPlayer::~JourneyPlayer()
{
    stopDrawing();
}

void JourneyPlayer::stopDrawing()
{
    if (thread_.joinable()) {
        halt_ = true;
        thread_.join();
        halt_ = false;
    }
    drawing_ = false;
}

void JourneyPlayer::setJourney(const Journey& journey)
{
    pause();
    stopDrawing();
    ++generation_;
    journey_ = journey;
    journey_.scale = 1;
    points_ = JourneyFramePoints(journey_);
    shown_ = -1;
    seek(0);
}

void JourneyPlayer::play()
{
    if (points_.empty()) {
        return;
    }
    if (!journey_.loop && shown_ == frameCount() - 1) {
        shown_ = -1;
        startFrame_ = 0;
    } else {
        startFrame_ = std::max(shown_, 0);
    }
    playing_ = true;
    wanted_ = -1;
    clock_.start();
    ticks_.start();
    tick();
}

void JourneyPlayer::pause()
{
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
        startFrame_ = frame;
        clock_.start();
        tick();
        return;
    }
    wanted_ = frame;
    if (!drawing_) {
        draw(frame);
    }
}

int JourneyPlayer::dueFrame() const
{
    const int passed = int(std::floor(double(clock_.elapsed()) * journey_.fps / 1000.0));
    const int frame = startFrame_ + passed;
    return journey_.loop ? frame % frameCount() : std::min(frame, frameCount() - 1);
}

void JourneyPlayer::tick()
{
    if (!playing_ || drawing_) {
        return;
    }
    const int due = dueFrame();
    if (due != shown_) {
        draw(due);
    }
}

void JourneyPlayer::draw(int frame)
{
    if (thread_.joinable()) {
        thread_.join();
    }
    const FractalParameters parameters = JourneyFrameParameters(journey_, points_[std::size_t(frame)]);
    try {
        thread_ = std::thread([this, frame, parameters, generation = generation_] {
            std::optional<QImage> picture;
            try {
                picture = drawFrame_(parameters, &halt_);
            } catch (const std::bad_alloc&) {
                // No memory left for a frame: it is not shown, and the window goes on.
            }
            if (picture) {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, frame, picture = std::move(*picture)] {
                        drawing_Finished(generation, frame, picture);
                    },
                    Qt::QueuedConnection);
            } else if (!halt_) {
                QMetaObject::invokeMethod(
                    this, [this, generation] { drawing_Failed(generation); }, Qt::QueuedConnection);
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had now: this frame is not drawn; a later tick or seek tries again.
        return;
    }
    drawing_ = true;
}

void JourneyPlayer::drawing_Failed(int generation)
{
    if (generation != generation_) {
        return;
    }
    // Playing, the next tick draws the frame due then; paused, the next seek.
    drawing_ = false;
    wanted_ = -1;
}

void JourneyPlayer::drawing_Finished(int generation, int frame, const QImage& picture)
{
    if (generation != generation_) {
        return;
    }
    drawing_ = false;
    shown_ = frame;
    emit frameShown(frame, picture);
    if (playing_) {
        if (!journey_.loop && frame == frameCount() - 1) {
            pause();
            emit finished();
            return;
        }
        tick();
    } else if (wanted_ >= 0 && wanted_ != frame) {
        draw(wanted_);
    } else {
        wanted_ = -1;
    }
}
