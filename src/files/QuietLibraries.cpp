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
    standardError = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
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
