#pragma once

#include "engine/ColumnDrawing.h"
#include "engine/JobScheduler.h"
#include "surface/TaskRunner.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

// Tasks 0 to count - 1 of one owner, which knows nothing of threads: each is a job of the process's scheduler at the
// owner's priority, and the thread that waits for a task runs the tasks not yet begun itself, so a group finishes
// without any worker and never waits for a worker that cannot be had. Tasks begin in the order of their index, those
// below allowed() only, so that an owner that takes their results in order bounds how many wait for it. Used by one
// thread, the owner's; the tasks run on any.
struct TaskGroupSettings {
    const std::atomic<bool>* stop = nullptr; // when set, no task begins
    int allowed = std::numeric_limits<int>::max(); // the tasks that may begin at first
    // A task itself waits for jobs of the scheduler (a drawing of its own that the workers help with): the scheduler
    // then keeps a worker free of such tasks (JobProvider::waitsForJobs()).
    bool waitsForJobs = false;
};

class TaskGroup : private JobProvider {
public:
    TaskGroup(int count, int priority, std::function<void(int index)> task, const TaskGroupSettings& settings = {});
    // Tasks not begun are not run; those running are waited for.
    ~TaskGroup() override;

    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // Tasks below end may begin.
    void allow(int end);
    int allowed() const { return allowed_; }

    // Once task index has run, running it and the tasks before it that no worker has begun on this thread. False when
    // the stop was set first: no task begins after that. A task's exception ends the group: no task begins after it,
    // and it is thrown here once the tasks running have ended. Index is below allowed().
    bool waitFor(int index);
    bool waitForAll();

private:
    int priority() const override { return priority_; }
    bool waitsForJobs() const override { return waitsForJobs_; }
    void executeJob() override;

    bool stopped() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
    // With the lock held: the next task, which the caller then runs with it released; -1 when none may begin.
    int take();
    void run(int index, std::unique_lock<std::mutex>& lock);

    const int count_;
    const int priority_;
    const std::function<void(int)> task_;
    const std::atomic<bool>* const stop_;
    const bool waitsForJobs_;
    const bool onWorkers_;
    std::mutex mutex_;
    std::condition_variable taskDone_;
    std::vector<char> done_;
    int allowed_ = 0;
    int next_ = 0;
    int running_ = 0;
    int awaited_ = -1; // the task that the owner waits for, while it waits
    bool halted_ = false;
    std::exception_ptr failure_;
};

// Runs every task as a group and returns once all have run; false when the stop was set first.
bool RunTasks(int count, int priority, const std::function<void(int index)>& task,
              const std::atomic<bool>* stop = nullptr);

// The engine's runner at a priority, for the layers below it (the moon's rows, the PNG encoder's strips): a task
// group on the workers there are.
class TasksOnAllCores final : public TaskRunner {
public:
    explicit TasksOnAllCores(int priority)
        : priority_(priority)
    {
    }
    int threads() const override;
    bool runInOrder(int count, const Task& task, const Then& then, int ahead) const override;

private:
    int priority_;
};
