#include "render/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace {
constexpr qint64 RedrawInterval = 200; // ms
constexpr int BarWidth = 30;
}

ProgressBar::ProgressBar(std::FILE* stream)
    : stream_(isatty(fileno(stream)) ? stream : nullptr)
{
    sinceStart_.start();
}

ProgressBar::~ProgressBar()
{
    if (shown_) {
        std::fprintf(stream_, "\r%*s\r", BarWidth + 40, "");
        std::fflush(stream_);
    }
}

void ProgressBar::show(double done)
{
    const qint64 elapsed = sinceStart_.elapsed();
    if (stream_ == nullptr || (lastDrawn_ >= 0 && elapsed - lastDrawn_ < RedrawInterval)) {
        return;
    }
    lastDrawn_ = elapsed;
    done = std::clamp(done, 0.0, 1.0);
    char bar[BarWidth + 1];
    const int filled = int(std::lround(done * BarWidth));
    for (int cell = 0; cell < BarWidth; ++cell) {
        bar[cell] = cell < filled ? '#' : '-';
    }
    bar[BarWidth] = '\0';
    if (done > 0.0) {
        const long left = std::lround(double(elapsed) / 1000.0 * (1.0 - done) / done);
        std::fprintf(stream_, "\r[%s] %3d %%  %ld:%02ld left ", bar, int(done * 100.0), left / 60, left % 60);
    } else {
        std::fprintf(stream_, "\r[%s] %3d %%", bar, 0);
    }
    std::fflush(stream_);
    shown_ = true;
}
