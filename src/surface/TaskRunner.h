#pragma once

#include <functional>

// Runs a number of indexed tasks, on the calling thread alone or on it and others at once, in any order. The engine
// gives the runner that shares them with its workers (engine/TaskGroup.h); the layers below the engine, which cannot
// reach it, take a runner as an argument from their callers above.
class TaskRunner {
public:
    using Task = std::function<void(int index)>;
    using Then = std::function<bool(int index)>;

    virtual ~TaskRunner() = default;

    // How many tasks it runs at once at most: what an owner sizes its pieces by.
    virtual int threads() const = 0;

    // Runs task(index) for every index from 0 to count - 1. then(index) runs on the calling thread for every index
    // in order, each once its task has run; at most ahead tasks are begun past the last index that then() had.
    // When then returns false no task begins afterwards, and neither does this return true.
    virtual bool runInOrder(int count, const Task& task, const Then& then, int ahead) const = 0;

    // Every task, returning once all have run.
    void run(int count, const Task& task) const
    {
        runInOrder(count, task, [](int) { return true; }, count);
    }
};

// Every task on the calling thread, in order: for what draws nothing large, for the tools, and for tests.
class TasksInTurn final : public TaskRunner {
public:
    int threads() const override { return 1; }
    bool runInOrder(int count, const Task& task, const Then& then, int) const override
    {
        for (int index = 0; index < count; ++index) {
            task(index);
            if (!then(index)) {
                return false;
            }
        }
        return true;
    }
};
