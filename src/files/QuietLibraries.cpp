#include "files/QuietLibraries.h"

#include <QtGlobal>

#include <cstdio>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {
std::mutex quietLock;
int quietDepth = 0;
QtMessageHandler otherHandler = nullptr;
int standardError = -1;

// The innermost scope of this thread that listens.
thread_local const std::function<void(const QString&)>* heardHere = nullptr;

void handOn(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (heardHere != nullptr) {
        (*heardHere)(message);
    }
}
}

QuietLibraries::QuietLibraries(std::function<void(const QString&)> heard)
    : QuietLibraries()
{
    heard_ = std::move(heard);
    if (heard_) {
        heardBefore_ = heardHere;
        heardHere = &heard_;
    }
}

QuietLibraries::QuietLibraries()
{
    const std::lock_guard guard(quietLock);
    if (quietDepth++ > 0) {
        return;
    }
    otherHandler = qInstallMessageHandler(handOn);
    std::fflush(stderr);
    // Standard error is sent nowhere only once there is a copy to bring it back from: without one (no descriptor
    // left), the libraries' words are the lesser loss.
    standardError = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nowhere = standardError >= 0 ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    if (nowhere >= 0) {
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
}

QuietLibraries::~QuietLibraries()
{
    if (heard_) {
        heardHere = heardBefore_;
    }
    const std::lock_guard guard(quietLock);
    if (--quietDepth > 0) {
        return;
    }
    std::fflush(stderr);
    if (standardError >= 0) {
        ::dup2(standardError, STDERR_FILENO);
        ::close(standardError);
        standardError = -1;
    }
    qInstallMessageHandler(otherHandler);
}
