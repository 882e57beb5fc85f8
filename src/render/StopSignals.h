#pragma once

#include <atomic>

// SIGINT and SIGTERM ask a render to stop instead of killing it, so that it can take away what it has begun to
// write: no file, finished or partial, is left behind.
void CatchStopSignals();

// Set by the first SIGINT or SIGTERM.
const std::atomic<bool>& StopRequested();

// The exit status for the signal that stopped the render, as a shell reports a process that a signal ended:
// 128 + the signal's number (130 for SIGINT, 143 for SIGTERM).
int StoppedStatus();
