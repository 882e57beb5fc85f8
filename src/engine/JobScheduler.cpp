#include "engine/JobScheduler.h"

#include <algorithm>
#include <system_error>
#include <utility>

JobScheduler::JobScheduler(ThreadStarter startThread)
    : startThread_(std::move(startThread))
{
    if (!startThread_) {
        startThread_ = [](std::function<void()> run) { return std::thread(std::move(run)); };
    }
}

JobScheduler::~JobScheduler()
{
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    jobQueued_.notify_all();
    parked_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

JobScheduler& JobScheduler::shared()
{
    static JobScheduler scheduler;
    return scheduler;
}

int JobScheduler::useWorkers(int count)
{
    std::unique_lock lock(mutex_);
    while (int(threads_.size()) < count) {
        const int index = int(threads_.size());
        try {
            threads_.push_back(startThread_([this, index] { work(index); }));
        } catch (const std::system_error&) {
            // No thread now (a limit on processes or memory): the drawing goes on with the workers there are, or
            // on its calling thread alone; a later drawing tries again.
            break;
        }
    }
    const int active = std::min(count, int(threads_.size()));
    if (active != active_) {
        // Workers past the new count leave jobQueued_ for parked_, so that a job's wake-up reaches a worker that
        // takes it.
        active_ = active;
        jobQueued_.notify_all();
        parked_.notify_all();
    }
    return active_;
}

void JobScheduler::queue(JobProvider& provider, int jobs)
{
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        Entry* entry = entryOf(provider);
        if (entry == nullptr) {
            entries_.push_back(std::make_unique<Entry>(
                Entry{&provider, provider.priority(), provider.waitsForJobs(), provider.shortJobs()}));
            entry = entries_.back().get();
        }
        if (entry->cancelled) {
            return;
        }
        entry->queued += jobs;
        // A worker running one of its short jobs takes these next, and wakes another if it leaves some queued.
        wake = idle_ > 0 && !(entry->shortJobs && entry->running > 0);
    }
    // One worker at most, which wakes the next if it leaves jobs queued: the caller, often the drawing's busiest
    // thread, pays for one wake-up, and a busy worker takes the next job itself.
    if (wake) {
        jobQueued_.notify_one();
    }
}

void JobScheduler::dropQueued(JobProvider& provider)
{
    const std::lock_guard lock(mutex_);
    if (Entry* entry = entryOf(provider)) {
        entry->queued = 0;
    }
}

void JobScheduler::cancel(JobProvider& provider)
{
    std::unique_lock lock(mutex_);
    Entry* entry = entryOf(provider);
    if (entry == nullptr) {
        return;
    }
    entry->cancelled = true;
    entry->queued = 0;
    jobDone_.wait(lock, [entry] { return entry->running == 0; });
    entries_.erase(std::find_if(entries_.begin(), entries_.end(),
                                [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; }));
}

void JobScheduler::work(int index)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (quitting_) {
            return;
        }
        if (index >= active_) {
            parked_.wait(lock);
            continue;
        }
        Entry* entry = nextEntry();
        if (entry == nullptr) {
            ++idle_;
            jobQueued_.wait(lock);
            --idle_;
            continue;
        }
        --entry->queued;
        ++entry->running;
        waiting_ += entry->waits ? 1 : 0;
        JobProvider& provider = *entry->provider;
        const bool wakeNext = idle_ > 0 && nextEntry() != nullptr;
        lock.unlock();
        if (wakeNext) {
            jobQueued_.notify_one();
        }
        provider.executeJob();
        lock.lock();
        waiting_ -= entry->waits ? 1 : 0;
        if (--entry->running == 0 && entry->cancelled) {
            jobDone_.notify_all();
        }
    }
}

JobScheduler::Entry* JobScheduler::entryOf(JobProvider& provider)
{
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->provider == &provider) {
            return entry.get();
        }
    }
    return nullptr;
}

JobScheduler::Entry* JobScheduler::nextEntry()
{
    Entry* next = nullptr;
    for (const std::unique_ptr<Entry>& entry : entries_) {
        const bool leavesAWorker = !entry->waits || waiting_ + 1 < active_;
        if (entry->queued > 0 && leavesAWorker && (next == nullptr || entry->priority > next->priority)) {
            next = entry.get();
        }
    }
    return next;
}
