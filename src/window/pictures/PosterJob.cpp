/*
 * Draws the scene at a larger scale and writes it to a file on a background job, while the event
 * thread shows the progress and decides whether the file stays. The work started in start() opens
 * the file, draws, labels and encodes, then leaves the finished but uncommitted file in file_.
 * job_Ended then commits that file or drops it. The two threads meet in writing_, the job's
 * progress and its stop flag.
 */
#include "window/pictures/PosterJob.h"

#include "engine/TaskGroup.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "files/PictureFile.h"
#include "recipe/PictureRecipe.h"
#include "window/ItalianFailureText.h"
#include "window/JobProgressDialog.h"

#include <QFileInfo>
#include <QProgressDialog>

#include <new>

PosterJob::PosterJob(const FractalParameters& parameters, int scale, UniformRandomSequence sceneStart,
                     const QString& path, const QByteArray& format, QWidget* window)
    : parameters_(parameters)
    , scale_(scale)
    , sceneStart_(sceneStart)
    , path_(path)
    , format_(format)
    , dialog_(MakeJobProgressDialog(window, QStringLiteral("PosterProgress"), QStringLiteral("Salva in grande"),
                                    QStringLiteral("Preparazione dell'immagine in grande, %1 × %2 pixel…")
                                        .arg(SceneWidth * scale)
                                        .arg(SceneHeight * scale)))
{
    connect(dialog_, &QProgressDialog::canceled, this, &PosterJob::cancel);
    progressTimer_.setInterval(JobProgressInterval);
    connect(&progressTimer_, &QTimer::timeout, this, &PosterJob::showProgress);
}

PosterJob::~PosterJob()
{
    // Null if the window has already deleted the dialog as its child, and deleting null does
    // nothing. The work never touches the dialog, so it can go before job_ does.
    delete dialog_;
}

QProgressDialog* PosterJob::progressDialog() const
{
    return dialog_;
}

void PosterJob::start()
{
    // Connected before the job starts, so that even work that fails at once is heard.
    connect(&job_, &BackgroundJob::ended, this, &PosterJob::job_Ended);
    job_.start([this](const std::atomic<bool>& stop, std::atomic<double>& progress) -> QString {
        auto file = std::make_unique<PendingPictureFile>(path_, &stop);
        // A name that cannot be written is told before the drawing, not after it.
        FileFailure failure = file->open();
        if (!failure.failed()) {
            try {
                std::optional<QImage> picture = DrawScenePicture(parameters_, scale_, sceneStart_, &stop,
                                                                 [&progress](double done) { progress = done; });
                if (!picture) {
                    // No picture and no reason: file_ stays empty, so job_Ended reports neither a
                    // written file nor a failure.
                    return QString();
                }
                writing_ = true;
                LabelPicture(*picture, PictureLabel(parameters_, scale_, sceneStart_.drawn()));
                const TasksOnAllCores strips(DrawingPriority::Poster);
                failure = file->write(*picture, format_, &strips);
            } catch (const std::bad_alloc&) {
                const QSize size(SceneWidth * scale_, SceneHeight * scale_);
                return QStringLiteral("L'immagine di %1 × %2 pixel richiede %3 MB di memoria, più di quanta "
                                      "ce ne sia.")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(MegabytesUp(PictureMemoryNeed(size)));
            }
        }
        // A write that the stop broke off is a cancel, not a failure.
        if (!failure.failed()) {
            // Set only after a complete write, so a filled file_ tells job_Ended that there is
            // something to commit.
            file_ = std::move(file);
        } else if (!stop) {
            return ItalianFailureText(failure);
        }
        return QString();
    });
    progressTimer_.start();
    dialog_->setValue(0);
    dialog_->show();
    dialog_->activateWindow();
}

void PosterJob::cancel()
{
    // Kept apart from the job's stop flag, because the work may already have filled file_ when the
    // cancel comes; job_Ended then still drops the file.
    cancelled_ = true;
    job_.stop();
    dialog_->hide();
}

void PosterJob::showProgress()
{
    // A maximum of 0 marks that the dialog has already been switched to writing, so the label and
    // the range are changed once, not at each tick.
    if (writing_ && dialog_->maximum() != 0) {
        dialog_->setLabelText(QStringLiteral("Scrittura di %1…").arg(QFileInfo(path_).fileName()));
        // The encoder tells nothing of its progress.
        dialog_->setRange(0, 0);
    } else if (!writing_) {
        dialog_->setValue(int(job_.progress() * JobProgressSteps));
    }
}

void PosterJob::job_Ended(const QString& failure)
{
    reason_ = failure;
    progressTimer_.stop();
    dialog_->hide();
    // Here on the event thread, where the cancel is handled: a cancel that came first leaves no file.
    bool written = false;
    if (file_ && !cancelled_) {
        const FileFailure failure = file_->commit();
        written = !failure.failed();
        // file_ is filled only when the work returned no failure, so this overwrites no earlier
        // reason.
        reason_ = ItalianFailureText(failure);
    }
    file_.reset();
    emit ended(written, reason_);
}
