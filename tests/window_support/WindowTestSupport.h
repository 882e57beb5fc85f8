#pragma once

#include "render/RenderCommand.h"
#include "support/DefaultLocale.h"
#include "support/TextPrinting.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Failure messages show colours as (R, G, B).
inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << "(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

// What iceberg-render writes for a preset from a fresh start.
QString RenderProgram();
testing::AssertionResult RenderPreset(int preset, RenderedPictures& pictures, int scale = 1);

// One run of window-session with a mode and its arguments, given the time it may take; the environment is the
// test's own, with an offscreen display and a runtime folder of its own, changed further by adjust if given.
struct SessionOutcome {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};
SessionOutcome RunWindowSession(const QStringList& arguments, int timeoutMilliseconds,
                                const std::function<void(QProcessEnvironment&)>& adjust = {});
SessionOutcome RunWindowSession(const QString& mode, int timeoutMilliseconds);

// The session ended by itself with status 0 and printed nothing: the session prints only what went wrong (the
// drawing went on to its end, or did not come out).
inline void ExpectQuietEnd(const SessionOutcome& outcome)
{
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, QProcess::NormalExit);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output.toStdString(), "");
    EXPECT_EQ(outcome.errors.toStdString(), "");
}

// Several runs of window-session at once, each with its own arguments and the same time limit; the outcomes in
// the order of the runs.
std::vector<SessionOutcome> RunWindowSessions(const std::vector<QStringList>& runs, int timeoutMilliseconds);
