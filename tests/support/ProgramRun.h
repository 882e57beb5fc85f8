#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

// What a program run to its end gave: its status (-1 when it did not end normally) and what it wrote.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs program in folder, with the environment given or the test's own, waiting at most timeout milliseconds.
inline ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QString& folder,
                             int timeout = 60000, const std::optional<QProcessEnvironment>& environment = std::nullopt)
{
    QProcess process;
    if (environment) {
        process.setProcessEnvironment(*environment);
    }
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(timeout));
    ProgramRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
