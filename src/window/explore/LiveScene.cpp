#include "window/explore/LiveScene.h"

#include "fractal/ScenePictures.h"
#include "window/BackgroundJob.h"

#include <new>

LiveScene::LiveScene(QObject* parent)
    : QObject(parent)
{
}

// The job's thread writes drawn_: it ends before the members go.
LiveScene::~LiveScene()
{
    delete job_;
}

void LiveScene::request(const FractalParameters& parameters, int scale, const UniformRandomSequence& start)
{
    pending_ = Request{parameters, scale, start};
    if (job_ == nullptr) {
        startNext();
    }
}

void LiveScene::end()
{
    pending_.reset();
    if (job_ != nullptr) {
        job_->stop();
    }
}

void LiveScene::startNext()
{
    const Request request = *pending_;
    pending_.reset();
    job_ = new BackgroundJob(this);
    connect(job_, &BackgroundJob::ended, this, &LiveScene::job_Ended);
    job_->start([this, request](const std::atomic<bool>& stop, std::atomic<double>&) {
        try {
            // Among the process's drawings, the window's outermost: the user watches them.
            std::optional<QImage> scene = DrawScenePicture(request.parameters, request.scale, request.start, &stop, {},
                                                           DrawingPriority::OutermostWindowDrawing);
            drawn_ = scene ? std::move(*scene) : QImage();
        } catch (const std::bad_alloc&) {
            drawn_ = QImage();
            return QStringLiteral("memoria esaurita");
        }
        return QString();
    });
}

void LiveScene::job_Ended(const QString&)
{
    const bool stopped = job_->stopped();
    job_->deleteLater();
    job_ = nullptr;
    // A frame that failed is only not shown: the next one, or the drawing at the release, goes on.
    if (!stopped && !drawn_.isNull()) {
        ++framesDrawn_;
        emit frameDrawn(drawn_);
    }
    drawn_ = QImage();
    if (pending_) {
        startNext();
    }
}
