#pragma once

#include <condition_variable>
#include <functional>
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

    // Lets `count` workers take jobs, starting the threads missing, and returns how many there are: fewer where the
    // system gives no more threads, none where it gives none.
    int useWorkers(int count);

    void queue(JobProvider& provider, int jobs);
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
    Entry* entryOf(JobProvider& provider); // with the lock held; null when it has none
    Entry* nextEntry(); // with the lock held

    ThreadStarter startThread_;
    std::mutex mutex_;
    std::condition_variable jobQueued_; // for the idle workers that take jobs
    std::condition_variable parked_; // for the workers past the count
    std::condition_variable jobDone_;
    std::vector<std::unique_ptr<Entry>> entries_; // in the order the providers first queued a job
    std::vector<std::thread> threads_;
    int active_ = 0; // workers with an index below take jobs
    int idle_ = 0; // waiting for jobQueued_
    int waiting_ = 0; // workers running a job that waits for jobs
    bool quitting_ = false;
};
