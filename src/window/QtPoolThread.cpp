#include "window/QtPoolThread.h"

#include <QThreadPool>
#include <QtGlobal>

#include <atomic>

namespace {
std::atomic<bool> refused{false};
QtMessageHandler previousHandler = nullptr;

// A QThread that the system refuses says so only in a warning, on the thread that started it.
void watchThreadStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        // Told by the window in its one line.
        refused = true;
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}
}

bool StartQtPoolThread()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(1);
    previousHandler = qInstallMessageHandler(watchThreadStart);
    pool->start([] {});
    qInstallMessageHandler(previousHandler);
    return !refused;
}
