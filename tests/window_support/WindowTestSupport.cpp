/*
 * Runs two programs as child processes and hands what they did back to the tests: the renderer as
 * a pair of decoded pictures, a window session as a SessionOutcome. The forms of RunWindowSession
 * and RunWindowSessions share two steps: sessionEnvironment prepares the variables around a
 * temporary runtime folder, and awaitSession waits, kills what overran and collects the output.
 * The folder belongs to the calling function, so it has to outlive the processes that use it.
 */
#include "window_support/WindowTestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

QString RenderProgram()
{
    return QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");
}

testing::AssertionResult RenderPreset(int preset, RenderedPictures& pictures, int scale)
{
    // The folder and both files vanish when this function returns, so the pictures have to be
    // loaded into memory before that.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return testing::AssertionFailure() << "no temporary folder";
    }
    const QString scene = folder.filePath(QStringLiteral("scene.png"));
    const QString preview = folder.filePath(QStringLiteral("preview.png"));
    QProcess render;
    render.start(RenderProgram(),
                 {QStringLiteral("--preset"), QString::number(preset), QStringLiteral("--scale"),
                  QString::number(scale), QStringLiteral("--scene"), scene, QStringLiteral("--preview"), preview});
    // The order matters: exit status and code mean something only once the process has ended. A
    // renderer that cannot start, runs past two minutes, crashes or returns non-zero ends up in
    // the same branch, with its error output in the message.
    if (!render.waitForFinished(120000) || render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0) {
        return testing::AssertionFailure()
            << "iceberg-render --preset " << preset << " failed: " << render.readAllStandardError().toStdString();
    }
    pictures.scene = QImage(scene);
    pictures.preview = QImage(preview);
    if (pictures.scene.isNull() || pictures.preview.isNull()) {
        return testing::AssertionFailure() << "iceberg-render wrote no readable pictures";
    }
    return testing::AssertionSuccess();
}

SessionOutcome RunWindowSession(const QString& mode, int timeoutMilliseconds)
{
    return RunWindowSession(QStringList{mode}, timeoutMilliseconds);
}

namespace {
// A runtime folder of its own, so that Qt has nothing to say about a missing one.
QProcessEnvironment sessionEnvironment(const QTemporaryDir& runtime)
{
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

SessionOutcome awaitSession(QProcess& session, int timeoutMilliseconds)
{
    SessionOutcome outcome;
    outcome.finished = session.waitForFinished(timeoutMilliseconds);
    // finished keeps the result of the first wait, so a killed session stays marked as unfinished.
    // The second wait lets the kill take effect before status and output are read; what the
    // session printed until then is still returned.
    if (!outcome.finished) {
        session.kill();
        session.waitForFinished();
    }
    outcome.status = session.exitStatus();
    outcome.exitCode = session.exitCode();
    outcome.output = session.readAllStandardOutput();
    outcome.errors = session.readAllStandardError();
    return outcome;
}
}

SessionOutcome RunWindowSession(const QStringList& arguments, int timeoutMilliseconds,
                                const std::function<void(QProcessEnvironment&)>& adjust)
{
    // Declared before the process, so it is destroyed after it and the folder exists for as long
    // as the session runs.
    QTemporaryDir runtime;
    QProcessEnvironment environment = sessionEnvironment(runtime);
    if (adjust) {
        adjust(environment);
    }
    QProcess session;
    session.setProcessEnvironment(environment);
    session.start(QStringLiteral(WINDOW_SESSION_PATH), arguments);
    return awaitSession(session, timeoutMilliseconds);
}

std::vector<SessionOutcome> RunWindowSessions(const std::vector<QStringList>& runs, int timeoutMilliseconds)
{
    QTemporaryDir runtime;
    const QProcessEnvironment environment = sessionEnvironment(runtime);
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> sessions;
    for (const QStringList& arguments : runs) {
        sessions.push_back(std::make_unique<QProcess>());
        sessions.back()->setProcessEnvironment(environment);
        sessions.back()->start(QStringLiteral(WINDOW_SESSION_PATH), arguments);
    }
    // One deadline covers the sessions together, as they run side by side. With a limit of 5000 ms
    // and a first session that takes 3000, the second is given the remaining 2000, not a fresh
    // 5000.
    QDeadlineTimer deadline(timeoutMilliseconds);
    std::vector<SessionOutcome> outcomes;
    for (const auto& session : sessions) {
        // Past the deadline a moment still, for a session that ended but was not yet seen to.
        outcomes.push_back(awaitSession(*session, int(std::max<qint64>(deadline.remainingTime(), 100))));
    }
    return outcomes;
}
