/*
 * Runs the built program once for each row of a table, in an environment stripped of display
 * settings, and compares its exit status and both output streams with the row. Status 0 is an
 * answer on standard output, 1 a missing display and 2 a refused command line.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The built iceberg program started as a shell would start it without a graphical session: it answers its own
// command line, refuses what it does not know and says in one line why it opens no window.
TEST(WindowProgramTest, WithoutADisplayItSaysSoAndRefusesUnknownOptions)
{
    // errorLines counts line ends on standard error, so a message must end its last line to be
    // counted: the unknown --bogus gives status 2 and two lines.
    struct Case {
        const char* name;
        QStringList arguments;
        int status;
        const char* firstLine;
        int errorLines;
        const char* errorContains;
    };
    const Case cases[] = {
        {"no display", {}, 1, "", 1, "xvfb-run"},
        {"a long option it does not know", {QStringLiteral("--bogus")}, 2, "", 2, "unknown option '--bogus'"},
        {"a short one, after Qt's own",
         {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-x")},
         2,
         "",
         2,
         "Try 'iceberg --help'."},
        {"a platform without a display",
         {QStringLiteral("-platform=nowhere"), QStringLiteral("--what")},
         2,
         "",
         2,
         "'--what'"},
        {"help", {QStringLiteral("--help")}, 0, "Usage: iceberg [OPTION]...", 0, ""},
        {"Qt's options and the version",
         {QStringLiteral("-reverse"), QStringLiteral("--version")},
         0,
         "iceberg ",
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tests may themselves run on a desktop or with a platform chosen; left in place,
        // these variables would let the program open a window and never reach its refusal.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QLatin1String(name));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ICEBERG_BINARY_DIR "/iceberg"), c.arguments);
        // A program that opened a window after all would wait for events, so the wait is bounded
        // to 20 seconds.
        ASSERT_TRUE(program.waitForFinished(20000));
        // The exit code means something only after a normal exit, not after a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status);
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        // An empty firstLine demands that nothing at all is printed; otherwise only the beginning
        // is compared, which leaves the version number open.
        if (*c.firstLine == '\0') {
            EXPECT_EQ(output.toStdString(), "");
        } else {
            EXPECT_TRUE(output.startsWith(QLatin1String(c.firstLine))) << output.toStdString();
        }
        EXPECT_EQ(errors.count(QLatin1Char('\n')), c.errorLines) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QLatin1String(c.errorContains))) << errors.toStdString();
        if (c.status == 1) {
            EXPECT_TRUE(errors.contains(QLatin1String("graphical session"))) << errors.toStdString();
        }
        // The help, which is also the manual page, lists the keys and the mouse's actions.
        if (c.arguments == QStringList{QStringLiteral("--help")}) {
            for (const char* listed : {"Ctrl+S", "Ctrl+Shift+S", "Ctrl+C", "Ctrl+Q", "F1", "Esc", "Enter", "drag",
                                       "arrow keys", "right-click"}) {
                EXPECT_TRUE(output.contains(QLatin1String(listed))) << listed;
            }
        }
    }
}
