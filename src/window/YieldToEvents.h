#pragma once

#include <functional>

// The window's hand-over to the event loop, which its scenes call after every column of the iceberg. The window
// installs its pacer here for its lifetime; a test program may put its own in place. Without a hook it does
// nothing.
void YieldToEvents();

// An empty hook restores the default, which does nothing.
void SetYieldHook(std::function<void()> hook);
