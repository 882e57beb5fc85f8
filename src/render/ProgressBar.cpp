#include "render/ProgressBar.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace {
constexpr qint64 RedrawInterval = 200; // ms
constexpr int BarWidth = 30;
// Back to the start of the line and everything after the cursor erased, whatever the width of the terminal.
constexpr const char* ClearLine = "\r\033[K";

QByteArray minutesAndSeconds(long seconds)
{
    return QByteArray::number(qlonglong(seconds / 60)) + ':'
        + QByteArray::number(qlonglong(seconds % 60)).rightJustified(2, '0');
}
}

ProgressBar::ProgressBar(std::FILE* stream)
    : stream_(isatty(fileno(stream)) ? stream : nullptr)
{
    sinceStart_.start();
}

ProgressBar::~ProgressBar()
{
    if (!shown_) {
        return;
    }
    std::fputs(complete_ ? "\n" : ClearLine, stream_);
    std::fflush(stream_);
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
    char bar[BarWidth + 1];
    const int filled = int(std::floor(done * BarWidth));
    for (int cell = 0; cell < BarWidth; ++cell) {
        bar[cell] = cell < filled ? '#' : '-';
    }
    bar[BarWidth] = '\0';
    // Rounded down, so that 100 % means finished.
    const int percent = int(std::floor(done * 100.0));
    QByteArray time;
    if (complete) {
        time = "  " + minutesAndSeconds(std::lround(double(elapsed) / 1000.0));
    } else if (done > 0.0 && elapsed >= FirstEstimateAfter) {
        const QByteArray left = minutesAndSeconds(std::lround(double(elapsed) / 1000.0 * (1.0 - done) / done));
        time = "  " + QCoreApplication::translate("iceberg-render", "%1 left").arg(QLatin1String(left)).toUtf8();
    }
    std::fprintf(stream_, "%s[%s] %3d %%%s", ClearLine, bar, percent, time.constData());
    std::fflush(stream_);
    shown_ = true;
}
