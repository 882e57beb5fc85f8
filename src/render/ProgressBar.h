#pragma once

#include <QElapsedTimer>

#include <cstdio>

// A bar with the percentage and the time left, redrawn in place a few times a second on a terminal. Nothing is
// written where the stream is not a terminal, so that logs and pipes stay clean.
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* stream);
    ~ProgressBar(); // takes the bar away again

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void show(double done); // 0 to 1

private:
    std::FILE* stream_;
    bool shown_ = false;
    QElapsedTimer sinceStart_;
    qint64 lastDrawn_ = -1;
};
