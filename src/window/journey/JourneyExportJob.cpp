#include "window/journey/JourneyExportJob.h"

#include "surface/BasePictures.h"
#include "journey/JourneyExport.h"
#include "window/JobProgressDialog.h"

#include <QProgressDialog>

JourneyExportJob::JourneyExportJob(const Journey& journey, const QString& path, QWidget* parent)
    : journey_(journey)
    , path_(path)
    , dialog_(MakeJobProgressDialog(parent, QStringLiteral("JourneyExportProgress"),
                                    QStringLiteral("Esporta il viaggio"),
                                    QStringLiteral("Esportazione di %1 fotogrammi, %2 × %3 pixel…")
                                        .arg(JourneyFrameCount(journey))
                                        .arg(SceneWidth * journey.scale)
                                        .arg(SceneHeight * journey.scale)))
{
    connect(dialog_, &QProgressDialog::canceled, this, &JourneyExportJob::cancel);
    progressTimer_.setInterval(JobProgressInterval);
    connect(&progressTimer_, &QTimer::timeout, this,
            [this] { dialog_->setValue(int(job_.progress() * JobProgressSteps)); });
}

JourneyExportJob::~JourneyExportJob()
{
    delete dialog_;
}

QProgressDialog* JourneyExportJob::progressDialog() const
{
    return dialog_;
}

void JourneyExportJob::start()
{
    connect(&job_, &BackgroundJob::ended, this, &JourneyExportJob::job_Ended);
    job_.start([this](const std::atomic<bool>& stop, std::atomic<double>& progress) -> QString {
        const auto report = [&progress](double done) { progress = done; };
        const std::optional<VideoFormat> format = VideoFormatFor(path_);
        qint64 memoryNeeded = 0;
        QString reason = format
            ? ExportJourneyVideo(journey_, path_, *format, &stop, report, &memoryNeeded)
            : ExportJourneyFrames(journey_, path_, 0, JourneyFrameCount(journey_) - 1, &stop, report,
                                  &memoryNeeded);
        if (memoryNeeded > 0) {
            reason = QStringLiteral("memoria insufficiente: il viaggio alla scala %1, %2 × %3 pixel per "
                                    "fotogramma, richiede %4 MB, più di quanti ce ne siano")
                         .arg(journey_.scale)
                         .arg(SceneWidth * journey_.scale)
                         .arg(SceneHeight * journey_.scale)
                         .arg((memoryNeeded + (1 << 20) - 1) >> 20);
        }
        // Empty only once the files are in their place, even when a cancel came during the last commit.
        written_ = reason.isEmpty();
        return stop ? QString() : reason;
    });
    progressTimer_.start();
    dialog_->setValue(0);
    dialog_->show();
}

void JourneyExportJob::cancel()
{
    job_.stop();
    dialog_->hide();
}

void JourneyExportJob::job_Ended(const QString& failure)
{
    progressTimer_.stop();
    dialog_->hide();
    emit ended(written_, failure);
}
