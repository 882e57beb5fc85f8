/*
 * Runs one drawing at a time through a BackgroundJob and holds at most one more in waiting_. When
 * the job ends, job_Ended frees the running place, starts the waiting drawing and then reports the
 * old one; a non-null running_ is what makes a request wait.
 */
#include "window/NewestDrawing.h"

#include "window/BackgroundJob.h"

#include <new>
#include <utility>

NewestDrawing::NewestDrawing(QObject* parent)
    : QObject(parent)
{
}

NewestDrawing::~NewestDrawing() = default;

void NewestDrawing::request(Draw draw, Ended ended)
{
    Drawing drawing{std::move(draw), std::move(ended)};
    if (running_ == nullptr) {
        start(std::move(drawing));
    } else {
        waiting_ = std::make_unique<Drawing>(std::move(drawing));
    }
}

void NewestDrawing::replace(Draw draw, Ended ended)
{
    if (running_ != nullptr) {
        running_->stop();
    }
    request(std::move(draw), std::move(ended));
}

void NewestDrawing::stop()
{
    waiting_.reset();
    if (running_ != nullptr) {
        running_->stop();
    }
}

void NewestDrawing::start(Drawing drawing)
{
    // Parented too, so that a job let go once ended goes with its owner should the event loop not delete it first.
    running_ = std::make_unique<BackgroundJob>(this);
    runningEnded_ = std::move(drawing.ended);
    connect(running_.get(), &BackgroundJob::ended, this, &NewestDrawing::job_Ended);
    running_->start([draw = std::move(drawing.draw)](const std::atomic<bool>& stop, std::atomic<double>&) {
        try {
            draw(stop);
        } catch (const std::bad_alloc&) {
            // A text that is not empty makes job_Ended report the drawing as not drawn.
            return QStringLiteral("memoria esaurita");
        }
        return QString();
    });
}

void NewestDrawing::job_Ended(const QString& failure)
{
    const bool drawn = failure.isEmpty() && !running_->stopped();
    // Deleted later, because the job is still emitting the signal handled here.
    running_.release()->deleteLater();
    // Taken out first, since start overwrites it.
    const Ended ended = std::move(runningEnded_);
    runningEnded_ = nullptr;
    if (std::unique_ptr<Drawing> next = std::move(waiting_)) {
        start(std::move(*next));
    }
    // Last, so that a request made from the callback finds the state settled.
    ended(drawn);
}
