#pragma once

#include <condition_variable>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Something that has jobs for the workers: a drawing. It tells the scheduler how many jobs it queued; a worker
// then calls executeJob() once for each, and the provider decides which of its jobs that is.
class JobProvider {
public:
    virtual ~JobProvider() = default;

    // The higher, the sooner its jobs are taken; fixed for the provider's life.
    virtual int priority() const = 0;
    // True when a job may itself wait for other jobs of the scheduler (it draws with the workers' help): such jobs
    // never take the last worker not running one, so that the jobs they wait for always find a worker. Fixed too.
    virtual bool waitsForJobs() const { return false; }
    // True when each of its jobs is short (a piece of a column): a worker running one soon takes the next, so jobs
    // queued while one runs wake no other worker, and the thread that queues them, often the drawing's busiest,
    // pays for no wake-up. Fixed too.
    virtual bool shortJobs() const { return false; }
    // On a worker, at the same time as other jobs of the same provider. A job dropped since it was queued leaves
    // nothing to do.
    virtual void executeJob() = 0;
};

// Worker threads shared by every drawing of the process. A free worker takes a job of the provider of highest
// priority that has one queued, the oldest provider first among equals, so that several drawings at once keep every
// worker busy and the one the user waits for goes first. It knows nothing of what a job does.
class JobScheduler {
public:
    // Starts one worker thread and runs it, or throws std::system_error when no thread can be had.
    using ThreadStarter = std::function<std::thread(std::function<void()> run)>;

    explicit JobScheduler(ThreadStarter startThread = {});
    ~JobScheduler();

    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // The process's scheduler, whose threads live until the process ends.
    static JobScheduler& shared();

    // Lets `count` workers take jobs and returns how many may: none where the system gives no thread, fewer where it
    // has refused one. Threads are started as the queued jobs ask for them, up to the count, one at a time and each
    // by the worker before it where that worker leaves jobs queued: a few cheap jobs start few threads, and the
    // thread that queues jobs starts one only where every worker is busy.
    int useWorkers(int count);

    void queue(JobProvider& provider, int jobs);
    // Takes back up to `jobs` of the provider's queued jobs, whose work its own thread has done instead: no worker is
    // woken or started for them.
    void withdraw(JobProvider& provider, int jobs);
    // The provider's queued jobs are not run; those running go on.
    void dropQueued(JobProvider& provider);
    // Drops the provider's queued jobs and waits for its running ones: afterwards no worker touches it.
    void cancel(JobProvider& provider);

private:
    struct Entry {
        JobProvider* provider;
        int priority;
        bool waits;
        bool shortJobs;
        int queued = 0;
        int running = 0;
        bool cancelled = false;
    };

    void work(int index);
    // With the lock held, which it releases: wakes an idle worker for a job that it can take, or starts a thread where
    // queued jobs find no worker.
    void handOut(std::unique_lock<std::mutex>& lock);
    // With the lock held: no thread is starting or yet to look for a job, and the count and the system allow one more.
    bool mayStart() const;
    // With the lock held, released while the thread starts: false where the system gives none.
    bool startWorker(std::unique_lock<std::mutex>& lock);
    Entry* entryOf(JobProvider& provider); // with the lock held; null when it has none
    Entry* nextEntry(); // with the lock held
    int workers() const { return std::min(count_, int(threads_.size())); } // with the lock held

    ThreadStarter startThread_;
    std::mutex mutex_;
    std::condition_variable jobQueued_; // for the idle workers that take jobs
    std::condition_variable parked_; // for the workers past the count
    std::condition_variable jobDone_; // also when a thread has started
    std::vector<std::unique_ptr<Entry>> entries_; // in the order the providers first queued a job
    std::vector<std::thread> threads_;
    int count_ = 0; // workers with an index below take jobs
    int refusedAt_ = std::numeric_limits<int>::max(); // the threads there were when the system refused one more
    bool starting_ = false; // a thread is being started, one at a time
    bool fresh_ = false; // the thread last started has not yet looked for a job
    int idle_ = 0; // waiting for jobQueued_
    int waiting_ = 0; // workers running a job that waits for jobs
    bool quitting_ = false;
};
