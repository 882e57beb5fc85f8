/*
 * Keeps one process-wide hook in a function-local static, built on first use, and calls it if set.
 */
#include "window/YieldToEvents.h"

#include <utility>

namespace {
std::function<void()>& yieldHook()
{
    static std::function<void()> hook;
    return hook;
}
}

void YieldToEvents()
{
    if (auto& hook = yieldHook()) {
        hook();
    }
}

void SetYieldHook(std::function<void()> hook)
{
    yieldHook() = std::move(hook);
}
