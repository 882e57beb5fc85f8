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
    std::unique_lock lock(mutex_);
    quitting_ = true;
    // A thread being started is joined with the others.
    jobDone_.wait(lock, [this] { return !starting_; });
    lock.unlock();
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
    const int before = count_;
    count_ = std::max(0, count);
    jobDone_.wait(lock, [this] { return !starting_; });
    const int threads = int(threads_.size());
    // One thread at least before a drawing counts on workers, which may leave every job to them. A refused thread
    // (a limit on processes or memory) is tried again once by each later drawing, which goes on with the workers
    // there are, or on its calling thread alone.
    if (count_ > threads && (threads == 0 || refusedAt_ <= threads)) {
        refusedAt_ = std::numeric_limits<int>::max();
        startWorker(lock);
    }
    if (count_ != before) {
        // Workers past a lowered count leave jobQueued_ for parked_, so that a job's wake-up reaches a worker that
        // takes it; those below a raised one come back.
        jobQueued_.notify_all();
        parked_.notify_all();
    }
    return threads_.empty() ? 0 : std::min(count_, refusedAt_);
}

void JobScheduler::queue(JobProvider& provider, int jobs)
{
    std::unique_lock lock(mutex_);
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
    // A worker running one of its short jobs takes these next, and wakes or starts another if it leaves some queued.
    if (entry->shortJobs && entry->running > 0) {
        return;
    }
    handOut(lock);
}

void JobScheduler::withdraw(JobProvider& provider, int jobs)
{
    const std::lock_guard lock(mutex_);
    if (Entry* entry = entryOf(provider)) {
        entry->queued -= std::min(entry->queued, std::max(0, jobs));
    }
}

void JobScheduler::handOut(std::unique_lock<std::mutex>& lock)
{
    int queued = 0;
    int takeable = 0;
    for (const std::unique_ptr<Entry>& entry : entries_) {
        queued += entry->queued;
        takeable += entry->waits && waiting_ + 1 >= workers() ? 0 : entry->queued;
    }
    // One worker at most, which does the same if it leaves jobs queued: the caller, often the drawing's busiest
    // thread, pays for one wake-up, and a busy worker takes the next job itself.
    if (takeable > 0 && idle_ > 0) {
        lock.unlock();
        jobQueued_.notify_one();
        return;
    }
    // No idle worker for them, or jobs that wait for jobs and may not take the last worker: one thread more.
    if ((takeable > 0 || queued > takeable) && mayStart()) {
        startWorker(lock);
    }
    lock.unlock();
}

bool JobScheduler::mayStart() const
{
    return !starting_ && !fresh_ && !quitting_ && int(threads_.size()) < std::min(count_, refusedAt_);
}

bool JobScheduler::startWorker(std::unique_lock<std::mutex>& lock)
{
    starting_ = true;
    fresh_ = true;
    const int index = int(threads_.size());
    lock.unlock();
    std::thread thread;
    bool started = true;
    try {
        thread = startThread_([this, index] { work(index); });
    } catch (const std::system_error&) {
        started = false;
    }
    lock.lock();
    if (started) {
        threads_.push_back(std::move(thread));
    } else {
        refusedAt_ = index;
        fresh_ = false;
    }
    starting_ = false;
    jobDone_.notify_all();
    return started;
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
    // Counted among the threads before it looks for a job; until it takes one or waits, it is the thread that the
    // jobs queued meanwhile are for, and the next thread they ask for is started from here.
    jobDone_.wait(lock, [this] { return !starting_; });
    bool fresh = true;
    for (;;) {
        if (quitting_) {
            return;
        }
        Entry* entry = index < count_ ? nextEntry() : nullptr;
        if (fresh) {
            fresh = false;
            fresh_ = false;
            // None that it may take: jobs that wait for jobs, which one more thread lets take a worker.
            if (entry == nullptr && index < count_
                && std::any_of(entries_.begin(), entries_.end(),
                               [](const std::unique_ptr<Entry>& e) { return e->queued > 0; })
                && mayStart()) {
                startWorker(lock);
                continue;
            }
        }
        if (index >= count_) {
            parked_.wait(lock);
            continue;
        }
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
        handOut(lock);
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
        const bool leavesAWorker = !entry->waits || waiting_ + 1 < workers();
        if (entry->queued > 0 && leavesAWorker && (next == nullptr || entry->priority > next->priority)) {
            next = entry.get();
        }
    }
    return next;
}
