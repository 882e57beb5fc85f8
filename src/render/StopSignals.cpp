/*
 * Turns four signals into a flag that a render can poll and a remembered number that gives its
 * exit status.
 */
#include "render/StopSignals.h"

#include <csignal>

namespace {
std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t stopSignal = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may set only a lock-free atomic");

extern "C" void requestStop(int signal)
{
    // Only the first signal counts: SIGINT, then SIGTERM, still gives 128 + 2 = 130.
    if (stopSignal == 0) {
        stopSignal = signal;
    }
    stopRequested.store(true, std::memory_order_relaxed);
}
}

void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaction(signal, &action, nullptr);
    }
}

const std::atomic<bool>& StopRequested()
{
    return stopRequested;
}

int StoppedStatus()
{
    return 128 + int(stopSignal);
}
