#include "window/journey/JourneyExportJob.h"

#include "surface/BasePictures.h"
#include "journey/JourneyExport.h"

#include <QProgressDialog>
#include <QThread>

namespace {
constexpr int ProgressSteps = 1000;
constexpr int ProgressInterval = 100; // milliseconds
}

JourneyExportJob::JourneyExportJob(const Journey& journey, const QString& path, QWidget* parent)
    : journey_(journey)
    , path_(path)
    , dialog_(new QProgressDialog(parent))
{
    dialog_->setObjectName(QStringLiteral("JourneyExportProgress"));
    dialog_->setWindowTitle(QStringLiteral("Esporta il viaggio"));
    dialog_->setLabelText(QStringLiteral("Esportazione di %1 fotogrammi, %2 × %3 pixel…")
                              .arg(JourneyFrameCount(journey))
                              .arg(SceneWidth * journey.scale)
                              .arg(SceneHeight * journey.scale));
    dialog_->setCancelButtonText(QStringLiteral("Annulla"));
    dialog_->setRange(0, ProgressSteps);
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(0);
    connect(dialog_, &QProgressDialog::canceled, this, &JourneyExportJob::cancel);
    progressTimer_.setInterval(ProgressInterval);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { dialog_->setValue(progress_); });
}

JourneyExportJob::~JourneyExportJob()
{
    if (thread_) {
        stop_ = true;
        thread_->wait();
    }
    delete dialog_;
}

QProgressDialog* JourneyExportJob::progressDialog() const
{
    return dialog_;
}

void JourneyExportJob::start()
{
    thread_.reset(QThread::create([this] {
        const auto progress = [this](double done) { progress_ = int(done * ProgressSteps); };
        const std::optional<VideoFormat> format = VideoFormatFor(path_);
        qint64 memoryNeeded = 0;
        QString reason = format
            ? ExportJourneyVideo(journey_, path_, *format, &stop_, progress, &memoryNeeded)
            : ExportJourneyFrames(journey_, path_, 0, JourneyFrameCount(journey_) - 1, &stop_, progress,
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
        if (!stop_) {
            reason_ = reason;
        }
    }));
    connect(thread_.get(), &QThread::finished, this, &JourneyExportJob::exportThread_Finished);
    thread_->start();
    progressTimer_.start();
    dialog_->setValue(0);
    dialog_->show();
}

void JourneyExportJob::cancel()
{
    stop_ = true;
    dialog_->hide();
}

void JourneyExportJob::exportThread_Finished()
{
    thread_->wait();
    thread_.reset();
    progressTimer_.stop();
    dialog_->hide();
    emit ended(written_, reason_);
}
