/*
 * Runs a journey's export on a BackgroundJob and keeps a progress dialog in step with it. start()
 * hands the writing to the job's thread; meanwhile a timer reads the job's progress and refreshes
 * the bar and the time left. The thread leaves its result in written_ and in the reason it
 * returns, and job_Ended hides the dialog and passes both on. cancel() only asks for a stop, so
 * the end still comes through job_Ended.
 */
#include "window/journey/JourneyExportJob.h"

#include "files/FileNames.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "journey/JourneyExport.h"
#include "journey/JourneyFramesFolder.h"
#include "window/JobProgressDialog.h"

#include "window/pictures/PosterEstimate.h"

#include <QDir>
#include <QLocale>
#include <QProgressDialog>

JourneyExportJob::JourneyExportJob(const Journey& journey, const QString& path, QWidget* parent,
                                   const VideoEncoding& encoding)
    : journey_(journey)
    , path_(path)
    , encoding_(encoding)
    , dialog_(MakeJobProgressDialog(parent, QStringLiteral("JourneyExportProgress"),
                                    QStringLiteral("Esporta il viaggio"),
                                    QStringLiteral("Esportazione di %1 fotogrammi, %2 × %3 pixel…")
                                        .arg(JourneyFrameCount(journey))
                                        .arg(SceneWidth * journey.scale)
                                        .arg(SceneHeight * journey.scale)))
{
    connect(dialog_, &QProgressDialog::canceled, this, &JourneyExportJob::cancel);
    // Kept apart because showProgress rebuilds the dialog's text from it each time, adding the
    // time left below.
    label_ = dialog_->labelText();
    progressTimer_.setInterval(JobProgressInterval);
    connect(&progressTimer_, &QTimer::timeout, this, &JourneyExportJob::showProgress);
}

void JourneyExportJob::showProgress()
{
    const double done = job_.progress();
    dialog_->setValue(int(done * JobProgressSteps));
    const QString left = TimeLeftText(done, sinceStart_.elapsed());
    const QString text = left.isEmpty() ? label_ : label_ + QLatin1Char('\n') + left;
    if (dialog_->labelText() != text) {
        dialog_->setLabelText(text);
        // The dialog grows to its text, never cutting it.
        dialog_->resize(dialog_->size().expandedTo(dialog_->sizeHint()));
    }
}

QString TimeLeftText(double done, qint64 elapsed)
{
    // Before the first seconds and the first part of the work, an estimate would be mostly noise.
    constexpr qint64 FirstEstimateAfter = 3000;
    // The lower bound on done also keeps the division below away from zero.
    if (elapsed < FirstEstimateAfter || done <= 0.01 || done >= 1.0) {
        return QString();
    }
    // Assumes an even pace: 10 s for a quarter of the work gives 10 × 0.75 / 0.25 = 30 s left.
    return QStringLiteral("Tempo rimasto: %1").arg(EstimatedTime(double(elapsed) / 1000.0 * (1.0 - done) / done));
}

QString JourneyExportJob::endText() const
{
    // By the bytes of the name: QFileInfo would decode a name that is not UTF-8 and look for another file.
    if (IsFolder(path_)) {
        const QDir folder(path_);
        const int count = JourneyFrameCount(journey_);
        qint64 bytes = 0;
        for (const int frame : JourneyFramesIn(path_)) {
            // The folder may hold frames numbered past this journey's last one; their bytes are
            // left out of the sum.
            if (frame < count) {
                bytes += FileSize(folder.filePath(JourneyFrameName(frame)));
            }
        }
        return QStringLiteral("Salvati in %1 (%2 fotogrammi, %3)")
            .arg(QDir::toNativeSeparators(path_))
            .arg(JourneyFrameCount(journey_))
            .arg(FileSizeText(bytes));
    }
    return QStringLiteral("Salvato in %1 (%2)").arg(QDir::toNativeSeparators(path_), FileSizeText(FileSize(path_)));
}

// SI units, in powers of 1000, with one decimal: 1 200 000 bytes read as 1,2 MB.
QString FileSizeText(qint64 bytes)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    return italian.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

// The QPointer is null if the parent has already deleted the dialog, and deleting null does
// nothing. The job may still be running here, but its work doesn't touch the dialog; job_ goes
// with the members, after this body.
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
        const JourneyOutputName output = JourneyOutputOf(path_);
        qint64 memoryNeeded = 0;
        // Any name that isn't a video's goes to the folder writer, with frames from 0 to the count
        // less one, both included.
        QString reason = output.kind == JourneyOutputName::Kind::Video
            ? ExportJourneyVideo(journey_, path_, output.format, &stop, report, &memoryNeeded, encoding_)
            : ExportJourneyFrames(journey_, path_, 0, JourneyFrameCount(journey_) - 1, &stop, report,
                                  &memoryNeeded);
        // Checked first because here a smaller scale can help, and the message names one; a need
        // above zero that doesn't meet this test gets the general message below.
        if (memoryNeeded > VideoMemoryLimit && output.kind == JourneyOutputName::Kind::Video) {
            reason = QStringLiteral("memoria insufficiente: il viaggio alla scala %1, %2 × %3 pixel per "
                                    "fotogramma, richiede %4 MB, più dei %5 MB che un video può prendere; alla "
                                    "scala %6 ci sta")
                         .arg(journey_.scale)
                         .arg(SceneWidth * journey_.scale)
                         .arg(SceneHeight * journey_.scale)
                         .arg(MegabytesUp(memoryNeeded))
                         .arg(MegabytesUp(VideoMemoryLimit))
                         .arg(LargestVideoScale(journey_, output.format));
        } else if (memoryNeeded > 0) {
            reason = QStringLiteral("memoria insufficiente: il viaggio alla scala %1, %2 × %3 pixel per "
                                    "fotogramma, richiede %4 MB, più di quanti ce ne siano")
                         .arg(journey_.scale)
                         .arg(SceneWidth * journey_.scale)
                         .arg(SceneHeight * journey_.scale)
                         .arg(MegabytesUp(memoryNeeded));
        }
        // Empty only once the files are in their place, even when a cancel came during the last commit.
        written_ = reason.isEmpty();
        // A cancelled export gives no reason even if the writer returned one; written_ tells
        // whether the files were completed.
        return stop ? QString() : reason;
    });
    sinceStart_.start();
    progressTimer_.start();
    dialog_->setValue(0);
    dialog_->show();
    // As a poster's progress does: it takes the keyboard, so that Esc cancels without a click first.
    dialog_->activateWindow();
}

// The dialog goes at once, but running() stays true until the job's end has been told.
void JourneyExportJob::cancel()
{
    job_.stop();
    dialog_->hide();
}

void JourneyExportJob::job_Ended(const QString& failure)
{
    // cancel() leaves the timer going, so it is stopped here, after a cancel as after a normal
    // end.
    progressTimer_.stop();
    dialog_->hide();
    emit ended(written_, failure);
}
