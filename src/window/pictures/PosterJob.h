#pragma once

#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"
#include "window/BackgroundJob.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

class PendingPictureFile;
class QProgressDialog;
class QWidget;

// A poster of the scene: drawn at a scale and written to its file away from the event thread, so that the window
// and its own drawings go on meanwhile. An Italian progress dialog follows it; its "Annulla" stops the job, and a
// job that is stopped, or fails, leaves no file. The file is committed on the event thread, so that an "Annulla"
// that the user saw always wins. Too little memory for the poster is a failure told like any other.
class PosterJob : public QObject {
    Q_OBJECT
public:
    // The scene's random values start from sceneStart, where the window's scene began.
    PosterJob(const FractalParameters& parameters, int scale, UniformRandomSequence sceneStart, const QString& path,
              const QByteArray& format, QWidget* window);
    // A job still running is stopped and waited for.
    ~PosterJob() override;

    void start();
    void cancel();
    QProgressDialog* progressDialog() const;
    bool writing() const { return writing_; } // the picture is drawn and its file being written
    const QString& path() const { return path_; }

signals:
    // Once, on the event thread; reason is empty when the file was written or the job was cancelled.
    void ended(bool written, const QString& reason);

private:
    void showProgress();
    void job_Ended(const QString& failure);

    const FractalParameters parameters_;
    const int scale_;
    const UniformRandomSequence sceneStart_;
    const QString path_;
    const QByteArray format_;
    // A child of the window, which may go first.
    const QPointer<QProgressDialog> dialog_;
    QTimer progressTimer_;
    std::atomic<bool> writing_{false};
    bool cancelled_ = false;
    // Written by the job's thread before it ends, read after.
    std::unique_ptr<PendingPictureFile> file_;
    QString reason_;
    // Last, so that it stops and ends before what its work writes goes.
    BackgroundJob job_;
};
