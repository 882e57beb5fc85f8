#pragma once

#include <QString>

#include <functional>

// While it lives, keeps what the libraries say off standard error: the image libraries and Qt's readers of a damaged
// file ("libpng error: Read Error", "Corrupt JPEG data"), the encoders of a write that failed ("libpng error: Write
// Error"), FFmpeg's encoders, Qt's complaint about a page it cannot open. The programs tell a failure in their own
// line, naming its cause. libpng and x264 write there themselves, hence standard error goes to /dev/null meanwhile,
// for every thread; nested or on several threads at once, the first to come silences and the last to go restores.
// It is the one way the programs put Qt's message handler aside: a handler swapped elsewhere, in a scope that
// overlaps one of these on another thread, would be put back over the other's, and one of the two would stay for
// good. A program's own lines go where this never reaches (iceberg-render's ProgramStandardError).
class QuietLibraries {
public:
    QuietLibraries();
    // As above, and what Qt says on this thread meanwhile goes to heard rather than nowhere (a refused thread is told
    // only in a warning). Ends on the thread it began on.
    explicit QuietLibraries(std::function<void(const QString& message)> heard);
    ~QuietLibraries();
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    std::function<void(const QString&)> heard_;
    const std::function<void(const QString&)>* heardBefore_ = nullptr;
};
