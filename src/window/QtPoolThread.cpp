#include "window/QtPoolThread.h"

#include "files/QuietLibraries.h"

#include <QThreadPool>

bool StartQtPoolThread()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(1);
    bool refused = false;
    {
        // A QThread that the system refuses says so only in a warning, on the thread that started it; the window
        // tells it in its own line.
        const QuietLibraries quiet([&refused](const QString& message) {
            refused = refused || message.startsWith(QLatin1String("QThread::start: Thread creation error"));
        });
        pool->start([] {});
    }
    return !refused;
}
