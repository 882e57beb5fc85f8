#include "render/ProgressBar.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The renderer's progress line as a terminal receives it: each redraw clears the line first, the bar ends at
// 100 % on a clean line of its own, an estimate of the time left waits for the first seconds, and nothing at all
// goes where the stream is not a terminal. The line fits the terminal's width, follows a resize, and a dumb
// terminal gets no escape sequences.
namespace {
struct Report {
    double done;
    qint64 elapsed;
    unsigned short resizeTo = 0; // columns the terminal takes before this report, 0 for no change
};

// TERM as given, or unset, for the life of the object.
class Term {
public:
    explicit Term(const char* value)
    {
        if (const char* old = std::getenv("TERM")) {
            old_ = old;
        }
        value ? ::setenv("TERM", value, 1) : ::unsetenv("TERM");
    }
    ~Term() { old_ ? ::setenv("TERM", old_->c_str(), 1) : ::unsetenv("TERM"); }

private:
    std::optional<std::string> old_;
};

void resize(int terminal, unsigned short columns)
{
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    ::ioctl(terminal, TIOCSWINSZ, &size);
}

// What the bar writes on a terminal of the width and the TERM for the reports, up to and with its end.
QByteArray onATerminal(const QList<Report>& reports, unsigned short columns = 80, const char* term = "xterm")
{
    const Term setTerm(term);
    int controller = -1;
    int terminal = -1;
    if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
    }
    resize(terminal, columns);
    std::FILE* stream = ::fdopen(terminal, "w");
    {
        ProgressBar bar(stream);
        for (const Report& report : reports) {
            if (report.resizeTo != 0) {
                resize(terminal, report.resizeTo);
            }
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

TEST(ProgressBarTest, FitsTheWidthOfTheTerminal)
{
    // At 60 % after four seconds, as the widest form that fits leaves the last column free.
    struct Case {
        unsigned short columns;
        const char* drawn;
    };
    const Case cases[] = {
        {0, "[##################------------]  60 %  0:03 left"}, // a terminal that does not say: 80 columns
        {200, "[##################------------]  60 %  0:03 left"},
        {50, "[##################------------]  60 %  0:03 left"},
        {49, "[#################------------]  60 %  0:03 left"},
        {40, "[############--------]  60 %  0:03 left"},
        {30, "[######----]  60 %  0:03 left"},
        {29, "60 %  0:03 left"},
        {16, "60 %  0:03 left"},
        {15, "60 %"},
        {5, "60 %"},
        {4, ""},
    };
    for (const Case& c : cases) {
        const QList<QByteArray> lines = drawings(onATerminal({{0.6, 4000}}, c.columns));
        ASSERT_EQ(lines.size(), 2) << c.columns;
        EXPECT_EQ(lines[0], "\033[K" + QByteArray(c.drawn)) << c.columns;
    }
}

TEST(ProgressBarTest, FollowsAResize)
{
    const QList<QByteArray> lines = drawings(onATerminal({{0.5, 0}, {0.6, 4000, 20}, {1.0, 5000, 100}}, 80));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "\033[K[###############---------------]  50 %");
    EXPECT_EQ(lines[1], "\033[K60 %  0:03 left");
    EXPECT_EQ(lines[2], "\033[K[##############################] 100 %  0:05");
}

TEST(ProgressBarTest, ADumbTerminalGetsNoEscapeSequences)
{
    for (const char* term : {"dumb", "", static_cast<const char*>(nullptr)}) {
        const std::string name = term ? std::string("TERM=") + term : "no TERM";
        const QByteArray finished = onATerminal({{0.6, 4000}, {0.7, 4500, 20}, {1.0, 5000, 80}}, 80, term);
        EXPECT_FALSE(finished.contains('\033')) << name;
        const QList<QByteArray> lines = drawings(finished);
        ASSERT_EQ(lines.size(), 4) << name;
        EXPECT_EQ(lines[0], "[##################------------]  60 %  0:03 left") << name;
        // The longer line before is wiped with spaces, no further than the narrowed terminal reaches.
        EXPECT_EQ(lines[1], "70 %  0:02 left    ") << name;
        EXPECT_EQ(lines[2], "[##############################] 100 %  0:05") << name;
        EXPECT_EQ(lines[3], "\n") << name;

        const QByteArray brokenOff = onATerminal({{0.2, 0}, {0.9, 4000, 20}}, 80, term);
        EXPECT_FALSE(brokenOff.contains('\033')) << name;
        EXPECT_TRUE(brokenOff.endsWith("\r" + QByteArray(19, ' ') + "\r")) << name << ": the bar is wiped away";
    }
}
