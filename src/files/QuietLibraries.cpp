#include "files/QuietLibraries.h"

#include <QtGlobal>

#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {
std::mutex quietLock;
int quietDepth = 0;
QtMessageHandler otherHandler = nullptr;
int standardError = -1;

void ignore(QtMsgType, const QMessageLogContext&, const QString&) { }
}

QuietLibraries::QuietLibraries()
{
    const std::lock_guard guard(quietLock);
    if (quietDepth++ > 0) {
        return;
    }
    otherHandler = qInstallMessageHandler(ignore);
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
