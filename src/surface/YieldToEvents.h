#pragma once

#include <functional>

// The hand-over to the event loop, called by the iceberg layer after every column. The window installs the
// real hook; until then (and in headless use) it does nothing, so the renderers need no window.
void YieldToEvents();

// An empty hook restores the default, which does nothing.
void SetYieldHook(std::function<void()> hook);
