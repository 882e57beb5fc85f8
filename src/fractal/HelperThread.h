#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The second thread that the renderers share, when the machine has two cores or more. Work is offered to it as
// jobs; it serves the job that entered last, since a drawing run inside a yield of another is the one that the
// user waits for, and the outer one will most likely find what was computed ahead for it out of date.
//
// All state that a job shares with it is guarded by mutex(); the helper never touches a surface.
class HelperThread {
public:
    class Job {
    public:
        // Called by the helper with the lock held: claims a piece of work, does it with the lock released, and
        // returns true; or returns false, lock still held, when there is nothing to do now.
        virtual bool helpOnce(std::unique_lock<std::mutex>& lock) = 0;

    protected:
        ~Job() = default;
    };

    // The helper, or nullptr where drawings run on their thread alone.
    static HelperThread* instance();

    // Whether drawings started from now on may use the helper: by default on machines with two cores or more.
    static void use(bool use);

    ~HelperThread();

    std::mutex& mutex() { return mutex_; }

    // With the lock held. A job must leave before it ends, and must see that the helper has finished the work it
    // claimed.
    void enter(Job* job);
    void leave(Job* job);

    // Every change that may let a waiting thread go on; with the lock held.
    void announce();

    // Waits, with the lock held on entry and on return, until something is announced. A sleeping thread can take
    // long to wake, above all on a virtual machine, and most waits are shorter than a piece of work: so it watches
    // for a change for a while before it sleeps.
    void waitForChange(std::unique_lock<std::mutex>& lock, std::chrono::microseconds watch);

private:
    HelperThread();
    void serve();

    std::mutex mutex_;
    std::vector<Job*> jobs_;
    bool stopping_ = false;
    std::atomic<std::uint64_t> changes_{0};
    std::condition_variable changed_;
    std::thread thread_;
};
