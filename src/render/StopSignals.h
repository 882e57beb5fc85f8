#pragma once

#include <atomic>

// SIGINT, SIGTERM, SIGHUP (a closed terminal) and SIGPIPE (a closed pipe) ask a render to stop instead of
// killing it, so that it can take away what it has begun to write: no file, finished or partial, is left behind.
void CatchStopSignals();

// Set by the first of them.
const std::atomic<bool>& StopRequested();

// The exit status for the signal that stopped the render, as a shell reports a process that a signal ended:
// 128 + the signal's number (129 for SIGHUP, 130 for SIGINT, 141 for SIGPIPE, 143 for SIGTERM).
int StoppedStatus();
