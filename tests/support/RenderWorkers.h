#pragma once

#include "engine/ColumnEngine.h"

#include <gtest/gtest.h>

#include <string>

// A worker count that stands for one render worker per core, as the program runs by default.
constexpr int OnePerCore = -1;

// Drawings started while it lives use that many render workers (0: the calling thread alone); afterwards the
// count before it holds again.
class RenderWorkers {
public:
    explicit RenderWorkers(int workers)
        : previous_(RenderWorkerCount())
    {
        SetRenderWorkerCount(workers == OnePerCore ? DefaultRenderWorkerCount() : workers);
    }
    ~RenderWorkers() { SetRenderWorkerCount(previous_); }
    RenderWorkers(const RenderWorkers&) = delete;
    RenderWorkers& operator=(const RenderWorkers&) = delete;

private:
    int previous_;
};

// A test run once for every worker count it is instantiated with, each test drawing with that many workers:
// INSTANTIATE_TEST_SUITE_P(Workers, SomeTest, EveryWorkerCount(), WorkerCountName).
class WorkerCountTest : public testing::TestWithParam<int> {
private:
    const RenderWorkers workers_{GetParam()};
};

// No workers (a single core), two, and one per core.
inline auto EveryWorkerCount()
{
    return testing::Values(0, 2, OnePerCore);
}

inline std::string WorkerCountName(const testing::TestParamInfo<int>& info)
{
    return info.param == OnePerCore ? std::string("OnePerCore") : std::to_string(info.param);
}
