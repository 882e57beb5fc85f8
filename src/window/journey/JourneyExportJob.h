#pragma once

#include "journey/Journey.h"
#include "window/BackgroundJob.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

class QProgressDialog;
class QWidget;

// A journey exported away from the event thread, into a video (the suffix chooses the format) or, for a path
// without a known suffix, a folder of frames. An Italian progress dialog follows it; its "Annulla" stops the job,
// and a video that is stopped, or fails, leaves no file.
class JourneyExportJob : public QObject {
    Q_OBJECT
public:
    JourneyExportJob(const Journey& journey, const QString& path, QWidget* parent);
    // A job still running is stopped and waited for.
    ~JourneyExportJob() override;

    void start();
    void cancel();
    QProgressDialog* progressDialog() const;

signals:
    // Once, on the event thread; reason is empty when the export was written or cancelled.
    void ended(bool written, const QString& reason);

private:
    void job_Ended(const QString& failure);

    const Journey journey_;
    const QString path_;
    const QPointer<QProgressDialog> dialog_;
    QTimer progressTimer_;
    // Written by the job's thread before it ends, read after.
    bool written_ = false;
    // Last, so that it stops and ends before what its work writes goes.
    BackgroundJob job_;
};
