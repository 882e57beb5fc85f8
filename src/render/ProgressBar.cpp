#include "render/ProgressBar.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {
constexpr qint64 RedrawInterval = 200; // ms
constexpr int BarWidth = 30;
// Narrower than this a bar shows too little to be worth its brackets; the figures alone are left.
constexpr int NarrowestBar = 10;
// Where the terminal does not say how wide it is.
constexpr int AssumedColumns = 80;
// Back to the start of the line and everything after the cursor erased, whatever the width of the terminal.
constexpr const char* ClearLine = "\r\033[K";

QByteArray minutesAndSeconds(long seconds)
{
    return QByteArray::number(qlonglong(seconds / 60)) + ':'
        + QByteArray::number(qlonglong(seconds % 60)).rightJustified(2, '0');
}

bool isDumb(const char* term)
{
    return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

// The widest of a bar, the figures alone or the percentage alone that fits in the columns; the last column is
// left free, as a character there makes some terminals wrap before the carriage return.
QByteArray fitted(int columns, double done, const QByteArray& percent, const QByteArray& time)
{
    const qsizetype room = columns - 1;
    const QByteArray figures = percent + time;
    const qsizetype figureColumns = QString::fromUtf8(figures).size();
    const int cells = int(std::min<qsizetype>(BarWidth, room - 2 - figureColumns));
    if (cells >= NarrowestBar) {
        const int filled = int(std::floor(done * cells));
        return '[' + QByteArray(filled, '#') + QByteArray(cells - filled, '-') + ']' + figures;
    }
    // Without the bar the figures need no space before them.
    const QByteArray bare = figures.trimmed();
    if (QString::fromUtf8(bare).size() <= room) {
        return bare;
    }
    if (percent.trimmed().size() <= room) {
        return percent.trimmed();
    }
    return {};
}
}

ProgressBar::ProgressBar(std::FILE* stream)
    : stream_(isatty(fileno(stream)) ? stream : nullptr)
    , plain_(isDumb(std::getenv("TERM")))
{
    sinceStart_.start();
}

ProgressBar::~ProgressBar()
{
    if (!shown_) {
        return;
    }
    if (complete_) {
        std::fputs("\n", stream_);
    } else if (plain_) {
        std::fprintf(stream_, "\r%s\r", QByteArray(lastLength_, ' ').constData());
    } else {
        std::fputs(ClearLine, stream_);
    }
    std::fflush(stream_);
}

int ProgressBar::columns() const
{
    winsize size{};
    if (::ioctl(fileno(stream_), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return AssumedColumns;
    }
    return size.ws_col;
}

void ProgressBar::show(double done)
{
    showAt(done, sinceStart_.elapsed());
}

void ProgressBar::showAt(double done, qint64 elapsed)
{
    done = std::clamp(done, 0.0, 1.0);
    const bool complete = done >= 1.0;
    // The last report is always drawn, so that the bar ends at 100 % however soon after the one before it comes.
    if (stream_ == nullptr || complete_ || (!complete && lastDrawn_ >= 0 && elapsed - lastDrawn_ < RedrawInterval)) {
        return;
    }
    lastDrawn_ = elapsed;
    complete_ = complete;
    // Rounded down, so that 100 % means finished.
    const int percent = int(std::floor(done * 100.0));
    QByteArray time;
    if (complete) {
        time = "  " + minutesAndSeconds(std::lround(double(elapsed) / 1000.0));
    } else if (done > 0.0 && elapsed >= FirstEstimateAfter) {
        const QByteArray left = minutesAndSeconds(std::lround(double(elapsed) / 1000.0 * (1.0 - done) / done));
        time = "  " + QCoreApplication::translate("iceberg-render", "%1 left").arg(QLatin1String(left)).toUtf8();
    }
    const QByteArray percentText = QByteArray::number(percent).rightJustified(3, ' ') + " %";
    const int width = columns();
    draw(fitted(width, done, ' ' + percentText, time), width);
}

void ProgressBar::draw(const QByteArray& line, int columns)
{
    if (plain_) {
        // Spaces wipe what is left of a longer line before, as far as the terminal is still wide.
        const qsizetype length = QString::fromUtf8(line).size();
        const qsizetype wiped = std::min<qsizetype>(lastLength_, columns - 1);
        const QByteArray padding(std::max<qsizetype>(0, wiped - length), ' ');
        std::fprintf(stream_, "\r%s%s", line.constData(), padding.constData());
        lastLength_ = length + padding.size();
    } else {
        std::fprintf(stream_, "%s%s", ClearLine, line.constData());
    }
    std::fflush(stream_);
    shown_ = true;
}
