#pragma once

#include "journey/Journey.h"
#include "video/VideoFile.h"
#include "window/BackgroundJob.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <memory>

class QProgressDialog;
class QWidget;

// A journey exported away from the event thread, into a video or a folder of frames as JourneyOutputOf tells by
// the path. An Italian progress dialog follows it; its "Annulla" stops the job,
// and a video that is stopped, or fails, leaves no file.
class JourneyExportJob : public QObject {
    Q_OBJECT
public:
    JourneyExportJob(const Journey& journey, const QString& path, QWidget* parent,
                     const VideoEncoding& encoding = {});
    // A job still running is stopped and waited for.
    ~JourneyExportJob() override;

    void start();
    void cancel();
    // Until its end has been told: after a cancel too, while its thread finishes what it was doing.
    bool running() const { return job_.running(); }
    bool stopping() const { return job_.stopped(); }
    QProgressDialog* progressDialog() const;
    // "Salvato in PATH (1,2 MB)", or for a folder "Salvati in PATH (N fotogrammi, 31 MB)": the end of an export
    // written.
    QString endText() const;

signals:
    // Once, on the event thread; reason is empty when the export was written or cancelled.
    void ended(bool written, const QString& reason);

private:
    void job_Ended(const QString& failure);
    void showProgress();

    const Journey journey_;
    const QString path_;
    const VideoEncoding encoding_;
    const QPointer<QProgressDialog> dialog_;
    QTimer progressTimer_;
    QElapsedTimer sinceStart_;
    QString label_; // the dialog's first line; the time left follows it
    // Written by the job's thread before it ends, read after.
    bool written_ = false;
    // Last, so that it stops and ends before what its work writes goes.
    BackgroundJob job_;
};

// "Tempo rimasto: circa 3 min" once the work done and the time it took tell it; empty before.
QString TimeLeftText(double done, qint64 elapsed);

// A file's size in Italian: "1,2 MB".
QString FileSizeText(qint64 bytes);
