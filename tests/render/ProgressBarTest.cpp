#include "render/ProgressBar.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// The renderer's progress line as a terminal receives it: each redraw clears the line first, the bar ends at
// 100 % on a clean line of its own, an estimate of the time left waits for the first seconds, and nothing at all
// goes where the stream is not a terminal.
namespace {
struct Report {
    double done;
    qint64 elapsed;
};

// What the bar writes on a terminal for the reports, up to and with its end.
QByteArray onATerminal(const QList<Report>& reports)
{
    int controller = -1;
    int terminal = -1;
    if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
    }
    std::FILE* stream = ::fdopen(terminal, "w");
    {
        ProgressBar bar(stream);
        for (const Report& report : reports) {
            bar.showAt(report.done, report.elapsed);
        }
    }
    std::fclose(stream);
    ::fcntl(controller, F_SETFL, O_NONBLOCK);
    QByteArray written;
    char chunk[4096];
    for (ssize_t got; (got = ::read(controller, chunk, sizeof chunk)) > 0;) {
        written.append(chunk, got);
    }
    ::close(controller);
    return written;
}

// The lines as drawn one over the other.
QList<QByteArray> drawings(const QByteArray& written)
{
    QList<QByteArray> lines = written.split('\r');
    lines.removeAll(QByteArray());
    return lines;
}
}

TEST(ProgressBarTest, EndsAtOneHundredOnACleanLineWithoutAnEarlyEstimate)
{
    const QByteArray written = onATerminal({{0.0, 0},
                                            {0.1, 250},
                                            {0.15, 300}, // too soon after the last one
                                            {0.5, 1000},
                                            {0.6, 4000},
                                            {0.87, 4500},
                                            {1.0, 4600}}); // soon, but the last
    const QList<QByteArray> lines = drawings(written);
    const QByteArray clear = "\033[K";
    ASSERT_EQ(lines.size(), 7) << written.toStdString();
    for (const QByteArray& line : lines.first(6)) {
        EXPECT_TRUE(line.startsWith(clear)) << line.toStdString();
    }
    EXPECT_EQ(lines[1], clear + "[###---------------------------]  10 %");
    EXPECT_EQ(lines[2], clear + "[###############---------------]  50 %");
    EXPECT_EQ(lines[3], clear + "[##################------------]  60 %  0:03 left");
    EXPECT_EQ(lines[5], clear + "[##############################] 100 %  0:05");
    EXPECT_EQ(lines[6], "\n") << "the finished bar keeps its line";
    EXPECT_FALSE(written.contains("100 %  0:05\033")) << "nothing after the finished bar";
}

TEST(ProgressBarTest, ABarBrokenOffIsTakenAwayAndOnlyTerminalsGetOne)
{
    const QList<QByteArray> lines = drawings(onATerminal({{0.2, 0}, {0.4, 500}}));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "\033[K");

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        ProgressBar bar(file);
        bar.show(0.5);
        bar.show(1.0);
    }
    EXPECT_EQ(std::ftell(file), 0L);
    std::fclose(file);
}
