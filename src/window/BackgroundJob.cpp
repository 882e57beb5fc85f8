#include "window/BackgroundJob.h"

#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace {
BackgroundJob::ThreadStarter& threadStarter()
{
    static BackgroundJob::ThreadStarter starter;
    return starter;
}
}

BackgroundJob::BackgroundJob(QObject* parent)
    : QObject(parent)
{
}

BackgroundJob::~BackgroundJob()
{
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundJob::setThreadStarter(ThreadStarter starter)
{
    threadStarter() = std::move(starter);
}

void BackgroundJob::start(Work work)
{
    // The end is told through the event loop, so that it reaches the owner after start() returned, whether the work
    // ran or not; a job destroyed before it is told nothing.
    const auto run = [this, work = std::move(work)] {
        const QString failure = work(stop_, progress_);
        QMetaObject::invokeMethod(this, [this, failure] { thread_Ended(failure); }, Qt::QueuedConnection);
    };
    try {
        // A std::thread, unlike a QThread, says when the system gives none.
        thread_ = threadStarter() ? threadStarter()(run) : std::thread(run);
    } catch (const std::system_error& error) {
        const QString failure = QStringLiteral("Il sistema non concede un thread per il lavoro: %1.")
                                    .arg(QString::fromLocal8Bit(error.code().message()));
        QMetaObject::invokeMethod(this, [this, failure] { emit ended(failure); }, Qt::QueuedConnection);
    }
}

void BackgroundJob::thread_Ended(const QString& failure)
{
    thread_.join();
    emit ended(failure);
}
