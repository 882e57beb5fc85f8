#include "engine/TaskGroup.h"

#include "engine/ColumnEngine.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {
// A stop may be set by a signal handler, which cannot notify: a waiting owner looks at it this often.
constexpr std::chrono::milliseconds LookInterval{50};
}

TaskGroup::TaskGroup(int count, int priority, std::function<void(int index)> task, const TaskGroupSettings& settings)
    : count_(std::max(0, count))
    , priority_(priority)
    , task_(std::move(task))
    , stop_(settings.stop)
    , waitsForJobs_(settings.waitsForJobs)
    , onWorkers_(count_ > 0 && JobScheduler::shared().useWorkers(RenderWorkerCount()) > 0)
    , done_(std::size_t(count_), 0)
{
    allow(settings.allowed);
}

TaskGroup::~TaskGroup()
{
    {
        const std::lock_guard lock(mutex_);
        halted_ = true;
    }
    JobScheduler::shared().cancel(*this);
}

void TaskGroup::allow(int end)
{
    int added = 0;
    {
        const std::lock_guard lock(mutex_);
        end = std::min(end, count_);
        added = end - allowed_;
        if (added <= 0) {
            return;
        }
        allowed_ = end;
    }
    if (onWorkers_) {
        JobScheduler::shared().queue(*this, added);
    }
}

bool TaskGroup::waitFor(int index)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (failure_) {
            taskDone_.wait(lock, [this] { return running_ == 0; });
            std::rethrow_exception(failure_);
        }
        if (done_[std::size_t(index)] != 0) {
            return true;
        }
        if (stopped()) {
            halted_ = true;
            return false;
        }
        // Only up to the task waited for: the owner goes on with its own work as soon as that one is done.
        if (next_ <= index) {
            if (const int task = take(); task >= 0) {
                // Its job stays with the scheduler otherwise, and wakes a worker to find nothing.
                if (onWorkers_) {
                    JobScheduler::shared().withdraw(*this, 1);
                }
                run(task, lock);
                continue;
            }
        }
        awaited_ = index;
        taskDone_.wait_for(lock, LookInterval);
        awaited_ = -1;
    }
}

bool TaskGroup::waitForAll()
{
    for (int index = 0; index < count_; ++index) {
        if (!waitFor(index)) {
            return false;
        }
    }
    return true;
}

void TaskGroup::executeJob()
{
    std::unique_lock lock(mutex_);
    if (const int task = take(); task >= 0) {
        run(task, lock);
    }
}

int TaskGroup::take()
{
    if (halted_ || stopped()) {
        halted_ = true;
        return -1;
    }
    return next_ < allowed_ ? next_++ : -1;
}

void TaskGroup::run(int index, std::unique_lock<std::mutex>& lock)
{
    ++running_;
    lock.unlock();
    std::exception_ptr failure;
    try {
        task_(index);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    --running_;
    done_[std::size_t(index)] = 1;
    const bool failedNow = failure && !failure_;
    if (failedNow) {
        failure_ = failure;
        halted_ = true;
    }
    // The owner waits for one task, or after a failure for the running ones to end: woken by every task of the
    // workers, it took a processor from them for nothing.
    if (index == awaited_ || failedNow || (failure_ && running_ == 0)) {
        taskDone_.notify_all();
    }
}

bool RunTasks(int count, int priority, const std::function<void(int index)>& task, const std::atomic<bool>* stop)
{
    TaskGroup group(count, priority, task, {stop});
    return group.waitForAll();
}

int TasksOnAllCores::threads() const
{
    return std::max(1, RenderWorkerCount());
}

bool TasksOnAllCores::runInOrder(int count, const Task& task, const Then& then, int ahead) const
{
    TaskGroup group(count, priority_, task, {.allowed = std::max(1, ahead)});
    for (int index = 0; index < count; ++index) {
        if (!group.waitFor(index) || !then(index)) {
            return false;
        }
        group.allow(index + 1 + ahead);
    }
    return true;
}
