#include "engine/JobScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// The scheduler apart from any drawing: jobs by priority, a cancel that leaves no job behind, and workers that the
// system does not give.
namespace {
// A gate that a job waits at until the test opens it.
class Gate {
public:
    void open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void pass()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Its jobs write its name to a shared log; with a gate, each waits there first and counts as started.
class LoggingProvider final : public JobProvider {
public:
    LoggingProvider(std::string name, int priority, std::vector<std::string>& log, std::mutex& logMutex,
                    Gate* gate = nullptr)
        : name_(std::move(name))
        , priority_(priority)
        , log_(log)
        , logMutex_(logMutex)
        , gate_(gate)
    {
    }

    int priority() const override { return priority_; }
    void executeJob() override
    {
        ++started;
        if (gate_ != nullptr) {
            gate_->pass();
        }
        const std::lock_guard lock(logMutex_);
        log_.push_back(name_);
    }

    std::atomic<int> started{0};

private:
    std::string name_;
    int priority_;
    std::vector<std::string>& log_;
    std::mutex& logMutex_;
    Gate* gate_;
};

void waitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the scheduler did not get there";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(JobSchedulerTest, AFreeWorkerTakesTheHighestPriorityFirstAndTheOldestProviderAmongEquals)
{
    JobScheduler scheduler;
    ASSERT_EQ(scheduler.useWorkers(1), 1);
    std::vector<std::string> log;
    std::mutex logMutex;
    Gate gate;
    LoggingProvider blocker("blocker", 0, log, logMutex, &gate);
    LoggingProvider poster("poster", -2, log, logMutex);
    LoggingProvider outer("outer", 1, log, logMutex);
    LoggingProvider nested("nested", 2, log, logMutex);
    LoggingProvider sibling("sibling", 1, log, logMutex);
    scheduler.queue(blocker, 1);
    waitUntil([&] { return blocker.started == 1; });
    // Queued while the only worker is busy, in an order unlike the priorities.
    scheduler.queue(poster, 2);
    scheduler.queue(outer, 2);
    scheduler.queue(nested, 2);
    scheduler.queue(sibling, 1);
    gate.open();
    waitUntil([&] {
        const std::lock_guard lock(logMutex);
        return log.size() == 8;
    });
    EXPECT_EQ(
        log,
        (std::vector<std::string>{"blocker", "nested", "nested", "outer", "outer", "sibling", "poster", "poster"}));
    for (JobProvider* provider : std::initializer_list<JobProvider*>{&blocker, &poster, &outer, &nested, &sibling}) {
        scheduler.cancel(*provider);
    }
}

TEST(JobSchedulerTest, ACancelDropsTheQueuedJobsAndReturnsOnlyOnceTheRunningOnesEnd)
{
    JobScheduler scheduler;
    ASSERT_EQ(scheduler.useWorkers(2), 2);
    std::vector<std::string> log;
    std::mutex logMutex;
    Gate gate;
    LoggingProvider provider("job", 0, log, logMutex, &gate);
    scheduler.queue(provider, 10);
    waitUntil([&] { return provider.started == 2; });
    auto cancelled = std::async(std::launch::async, [&] { scheduler.cancel(provider); });
    EXPECT_EQ(cancelled.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "the cancel returned while two jobs were running";
    gate.open();
    cancelled.get();
    EXPECT_EQ(provider.started, 2);
    EXPECT_EQ(log.size(), 2u);
}

TEST(JobSchedulerTest, WorkersThatTheSystemDoesNotGiveAreLeftOut)
{
    struct Case {
        const char* name;
        int threadsGiven;
        int asked;
        int expected;
    };
    for (const Case c : {Case{"none", 0, 4, 0}, Case{"two of four", 2, 4, 2}, Case{"all", 4, 4, 4}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> started{0};
        JobScheduler scheduler([&](std::function<void()> run) {
            if (started == c.threadsGiven) {
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            ++started;
            return std::thread(std::move(run));
        });
        if (c.expected == 0) {
            EXPECT_EQ(scheduler.useWorkers(c.asked), 0);
            // A later drawing asks again, and gets no more than the system gives.
            EXPECT_EQ(scheduler.useWorkers(c.asked), 0);
            continue;
        }
        EXPECT_GT(scheduler.useWorkers(c.asked), 0);
        // As many jobs at once as workers asked for: each asks for a thread, and those refused are left out.
        std::vector<std::string> log;
        std::mutex logMutex;
        Gate gate;
        LoggingProvider provider("job", 0, log, logMutex, &gate);
        scheduler.queue(provider, c.asked + 1);
        waitUntil([&] { return provider.started == c.expected; });
        EXPECT_EQ(scheduler.useWorkers(c.asked), c.expected);
        EXPECT_EQ(scheduler.useWorkers(c.asked), c.expected);
        gate.open();
        waitUntil([&] { return provider.started == c.asked + 1; });
        scheduler.cancel(provider);
        EXPECT_EQ(started.load(), c.expected);
    }
}

// Threads cost their start, their wake-ups and their end: a few jobs at once start no more threads than they take,
// and the thread that queues them does not start them one after another.
TEST(JobSchedulerTest, ThreadsAreStartedAsTheJobsQueuedAtOnceAskByTheWorkersBeforeThem)
{
    constexpr int Workers = 8;
    for (const int jobsAtOnce : {1, 3, Workers + 4}) {
        SCOPED_TRACE(jobsAtOnce);
        std::mutex startsMutex;
        std::vector<std::thread::id> startedBy;
        JobScheduler scheduler([&](std::function<void()> run) {
            {
                const std::lock_guard lock(startsMutex);
                startedBy.push_back(std::this_thread::get_id());
            }
            return std::thread(std::move(run));
        });
        ASSERT_EQ(scheduler.useWorkers(Workers), Workers);
        std::vector<std::string> log;
        std::mutex logMutex;
        Gate gate;
        LoggingProvider provider("job", 0, log, logMutex, &gate);
        scheduler.queue(provider, jobsAtOnce);
        waitUntil([&] { return provider.started == std::min(jobsAtOnce, Workers); });
        // Past the jobs begun, another start would be one that the jobs did not ask for.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        {
            const std::lock_guard lock(startsMutex);
            EXPECT_EQ(int(startedBy.size()), std::min(jobsAtOnce, Workers));
            // The first, before any worker was there; each worker started the next.
            EXPECT_EQ(std::count(startedBy.begin(), startedBy.end(), std::this_thread::get_id()), 1);
        }
        gate.open();
        waitUntil([&] { return provider.started == jobsAtOnce; });
        scheduler.cancel(provider);
    }
}
}

namespace {
// Workers past a lowered count are parked: a job's wake-up must still reach one that takes it.
TEST(JobSchedulerTest, AfterTheCountFallsEveryJobQueuedStillRuns)
{
    JobScheduler scheduler;
    ASSERT_EQ(scheduler.useWorkers(8), 8);
    std::vector<std::string> log;
    std::mutex logMutex;
    {
        // Eight jobs at once, so that there are eight threads to park.
        Gate gate;
        LoggingProvider first("first", 0, log, logMutex, &gate);
        scheduler.queue(first, 8);
        waitUntil([&] { return first.started == 8; });
        gate.open();
        scheduler.cancel(first);
    }
    ASSERT_EQ(scheduler.useWorkers(1), 1);
    LoggingProvider provider("job", 0, log, logMutex);
    for (int n = 0; n < 50; ++n) {
        scheduler.queue(provider, 1);
        waitUntil([&] { return provider.started == n + 1; });
    }
    scheduler.cancel(provider);
}
}

namespace {
// Jobs whose work the provider's own thread has done are taken back: no worker runs them to find nothing.
TEST(JobSchedulerTest, JobsTakenBackAreNotRun)
{
    JobScheduler scheduler;
    ASSERT_EQ(scheduler.useWorkers(1), 1);
    std::vector<std::string> log;
    std::mutex logMutex;
    Gate gate;
    LoggingProvider blocker("blocker", 1, log, logMutex, &gate);
    LoggingProvider provider("job", 0, log, logMutex);
    scheduler.queue(blocker, 1);
    waitUntil([&] { return blocker.started == 1; });
    scheduler.queue(provider, 5);
    scheduler.withdraw(provider, 3);
    gate.open();
    waitUntil([&] { return provider.started == 2; });
    scheduler.withdraw(provider, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(provider.started, 2);
    scheduler.cancel(blocker);
    scheduler.cancel(provider);
}
}
