#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdio>

// A bar with the percentage and, after the first seconds, the time left, redrawn in place a few times a second on a
// terminal. Nothing is written where the stream is not a terminal, so that logs and pipes stay clean. A bar that
// reaches 100 % stays on its line, with the time taken; one broken off earlier is taken away again.
// The line fits the terminal's width, read again at each redraw so that it follows a resize: the bar narrows,
// then only the figures are left. A terminal that TERM calls dumb (or none) gets no escape sequences: the line
// is overwritten after a carriage return and padded with spaces instead.
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* stream);
    ~ProgressBar();

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // False where nothing is written: the drawing then need not reckon its progress.
    bool shows() const { return stream_ != nullptr; }
    void show(double done); // 0 to 1
    // The same at a given time since the start, in milliseconds.
    void showAt(double done, qint64 elapsed);

    // Before this much work has been timed an estimate of the time left would be mostly noise.
    static constexpr qint64 FirstEstimateAfter = 3000; // ms

private:
    int columns() const;
    void draw(const QByteArray& line, int columns);

    std::FILE* stream_;
    bool plain_ = false; // no escape sequences
    bool shown_ = false;
    bool complete_ = false;
    QElapsedTimer sinceStart_;
    qint64 lastDrawn_ = -1;
    qsizetype lastLength_ = 0;
};
