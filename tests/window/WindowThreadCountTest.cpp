#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <string>

// The window where threads run out at any count (a limit on processes or memory is reached by whichever thread
// comes next: the engine's, Qt's or the journal's): it opens and waits for events, or ends at once with one line
// and status 2; SIGTERM ends it either way. A window that hangs in a paint waits in a futex for good instead of
// polling for events.
namespace {
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg");
constexpr int Bound = 20000; // ms

// The system call the process's main thread waits in, as /proc gives it: its number, or -1 while it runs.
long mainThreadCall(qint64 pid)
{
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!syscall.open(QIODevice::ReadOnly)) {
        return -2;
    }
    bool number = false;
    const long call = syscall.readAll().split(' ').value(0).trimmed().toLong(&number);
    return number ? call : -1;
}

bool waitsForEvents(long call)
{
    // poll, epoll_wait, ppoll, epoll_pwait on x86-64.
    return call == 7 || call == 232 || call == 271 || call == 281;
}

TEST(WindowThreadCountTest, TheWindowOpensOrEndsWithOneLineAtEveryCount)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "the sanitizers' runtime must come before any preloaded library";
#endif
#ifndef __x86_64__
    GTEST_SKIP() << "the system calls that wait for events are numbered for x86-64";
#endif
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const int cores = QThread::idealThreadCount();
    for (const int threads : {0, 1, 4, cores, 2 * cores + 3, 3 * cores}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ICEBERG_THREADS_GIVEN_LIBRARY));
        environment.insert(QStringLiteral("ICEBERG_THREADS_GIVEN"), QString::number(threads));
        QProcess window;
        window.setProcessEnvironment(environment);
        window.start(Program, {});
        ASSERT_TRUE(window.waitForStarted());
        // Its first paints are done by then, whether it waited for events before them or not.
        window.waitForFinished(1500);
        bool waiting = false;
        QElapsedTimer clock;
        clock.start();
        while (!waiting && window.state() == QProcess::Running && clock.elapsed() < Bound) {
            waiting = waitsForEvents(mainThreadCall(window.processId()));
            if (!waiting) {
                window.waitForFinished(20);
            }
        }
        if (window.state() != QProcess::Running) {
            const QByteArray errors = window.readAllStandardError();
            EXPECT_EQ(window.exitCode(), 2) << errors.toStdString();
            EXPECT_EQ(errors.count('\n') - errors.count("XDG_RUNTIME_DIR"), 1) << errors.toStdString();
            continue;
        }
        EXPECT_TRUE(waiting) << "the window's event thread never came back to its events";
        ::kill(pid_t(window.processId()), SIGTERM);
        if (!window.waitForFinished(10000)) {
            window.kill();
            window.waitForFinished();
            ADD_FAILURE() << "SIGTERM did not end the window";
        }
    }
}
}
