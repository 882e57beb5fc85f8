#include "engine/TaskGroup.h"

#include "engine/ColumnDrawing.h"
#include "support/RenderWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/resource.h>

// The one way the programs run work in parallel besides their drawings of columns: every task once, on whatever
// workers there are or on the owner alone, a stop and a failure that no task outlives, and a window of tasks that
// bounds what waits for the owner.
namespace {
class TaskGroupTest : public WorkerCountTest {};

TEST_P(TaskGroupTest, EveryTaskRunsOnce)
{
    for (const int count : {0, 1, 2, 15, 16, 1000}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> ran(std::size_t(count) + 1);
        EXPECT_TRUE(RunTasks(count, DrawingPriority::Poster, [&](int index) {
            ASSERT_GE(index, 0);
            ASSERT_LE(index, count);
            ++ran[std::size_t(index)];
        }));
        for (int index = 0; index < count; ++index) {
            EXPECT_EQ(ran[std::size_t(index)], 1) << "task " << index;
        }
        EXPECT_EQ(ran[std::size_t(count)], 0) << "a task past the last";
    }
}

TEST_P(TaskGroupTest, AStopEndsTheWaitAndNoTaskBeginsAfterIt)
{
    // Enough tasks that a group that went on would run thousands after the failure, however busy the machine.
    constexpr int Count = 20000;
    std::atomic<bool> stop{false};
    std::atomic<int> begunAfterStop{0};
    std::atomic<int> ran{0};
    bool finished = true;
    {
        TaskGroup group(
            Count, DrawingPriority::Poster,
            [&](int index) {
                if (stop.load()) {
                    ++begunAfterStop;
                }
                ++ran;
                if (index == 10) {
                    stop.store(true);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            },
            {&stop});
        finished = group.waitForAll();
    }
    EXPECT_FALSE(finished);
    EXPECT_LT(ran.load(), Count);
    // Those already taken when the stop came may begin; the owner's and the workers' next looks see it.
    EXPECT_LE(begunAfterStop.load(), RenderWorkerCount() + 1);
}

TEST_P(TaskGroupTest, ATasksFailureIsThrownToTheOwnerOnceNoTaskRuns)
{
    constexpr int Count = 400;
    std::atomic<int> running{0};
    std::atomic<bool> failed{false};
    std::atomic<int> begunAfterFailure{0};
    int runningAtThrow = -1;
    try {
        RunTasks(Count, DrawingPriority::Poster, [&](int index) {
            if (failed.load()) {
                ++begunAfterFailure;
            }
            ++running;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            --running;
            if (index == 20) {
                failed.store(true);
                throw std::runtime_error("task 20");
            }
        });
        ADD_FAILURE() << "no failure reached the owner";
    } catch (const std::runtime_error& failure) {
        runningAtThrow = running.load();
        EXPECT_STREQ(failure.what(), "task 20");
    }
    EXPECT_EQ(runningAtThrow, 0) << "a task was still running when the owner went on";
    // Counted from the failure, not over the whole group. Between the failing task's mark and the group's record of
    // the failure the other threads may take tasks, as many as a busy machine leaves that thread waiting: a few
    // on a quiet one, dozens under a heavy load; a group that did not halt runs nearly all the rest.
    EXPECT_LT(begunAfterFailure.load(), Count / 4) << "tasks went on after the failure";
}

TEST_P(TaskGroupTest, NoTaskBeginsPastTheWindowThatTheOwnerAllows)
{
    constexpr int Count = 60;
    constexpr int Ahead = 3;
    std::atomic<int> delivered{0};
    std::atomic<int> beyond{0};
    TaskGroup group(
        Count, DrawingPriority::AnimationFrame,
        [&](int index) {
            if (index >= delivered.load() + Ahead) {
                ++beyond;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        },
        {.allowed = Ahead});
    for (int index = 0; index < Count; ++index) {
        ASSERT_TRUE(group.waitFor(index));
        delivered.store(index + 1);
        group.allow(index + 1 + Ahead);
    }
    EXPECT_EQ(beyond.load(), 0);
}

// The times the calling thread has given up its processor to wait.
long waitsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// While the owner waits for a task that a worker runs, the other workers end hundreds of others: they must not wake
// it for each, which took a processor from them for nothing.
TEST_P(TaskGroupTest, TheOwnerIsWokenByTheTaskItWaitsForNotByEveryOther)
{
    if (RenderWorkerCount() < 2) {
        GTEST_SKIP() << "one worker runs the task waited for, another the rest";
    }
    constexpr int Others = 300;
    std::atomic<int> othersDone{0};
    std::promise<void> firstBegun;
    TaskGroup group(Others + 1, DrawingPriority::Poster, [&](int index) {
        if (index == 0) {
            firstBegun.set_value();
            while (othersDone.load() < Others) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        while (std::chrono::steady_clock::now() < until) { }
        ++othersDone;
    });
    // The first task is the first that a worker takes, and the owner, which takes none before it waits, cannot take
    // it once it has begun.
    firstBegun.get_future().wait();
    const long waitsBefore = waitsOfThisThread();
    ASSERT_TRUE(group.waitFor(0));
    const long waits = waitsOfThisThread() - waitsBefore;
    EXPECT_EQ(othersDone.load(), Others);
    // Woken once by the task, and at each look for a stop while it waits (every 50 ms).
    EXPECT_LT(waits, Others / 10) << "the owner was woken by the other tasks";
    EXPECT_TRUE(group.waitForAll());
}

// Tasks that each wait for a job of their own which they do not help with (a poster's drawing whose workers write
// its rows): were every worker running such a task, no worker would be left for the jobs they wait for.
class WaitedJob final : public JobProvider {
public:
    int priority() const override { return DrawingPriority::Poster; }
    void executeJob() override { ran.set_value(); }
    std::promise<void> ran;
};

TEST_P(TaskGroupTest, TasksThatWaitForJobsLeaveAWorkerForThem)
{
    if (RenderWorkerCount() == 0) {
        GTEST_SKIP() << "without workers every task runs on its owner, which waits for no job";
    }
    const int count = 2 * RenderWorkerCount() + 2;
    std::atomic<int> starved{0};
    const bool finished = [&] {
        TaskGroup group(
            count, DrawingPriority::AnimationFrame,
            [&](int) {
                WaitedJob job;
                std::future<void> ran = job.ran.get_future();
                JobScheduler::shared().queue(job, 1);
                if (ran.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                    ++starved;
                }
                JobScheduler::shared().cancel(job);
            },
            {.waitsForJobs = true});
        return group.waitForAll();
    }();
    EXPECT_TRUE(finished);
    EXPECT_EQ(starved.load(), 0) << "tasks waited for jobs that no worker was left to run";
}

INSTANTIATE_TEST_SUITE_P(Workers, TaskGroupTest, EveryWorkerCount(), WorkerCountName);
}
