#pragma once

#include "engine/ColumnDrawing.h"
#include "engine/ColumnJob.h"
#include "engine/JobScheduler.h"

#include <array>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

// The kinds of job that every drawing of columns gives the workers, in the order a worker takes them: scans first,
// since the random starts of the columns after them wait for them; then any job of the drawing's own kind (the
// row-block writers' writes, which free memory); then pieces, in drawing order.
enum class ColumnWork { Scan, Place };

// The columns of one drawing, scanned and placed ahead on the workers; each column's random values start where the
// earlier columns leave the sequence, found from their scans. How the placed pixels reach the surface is the
// drawing's: in order on the calling thread (InOrderWriter.h), or by blocks of rows on the workers
// (RowBlockWriters.h). Everything shared with the workers is guarded by mutex_; a worker touches only the output
// it computes until it reports.
class ColumnsComputedAhead : public JobProvider {
public:
    ColumnsComputedAhead(const ColumnJob& job, DrawingSurface& surface, const ColumnDrawing& drawing, int workers);
    ~ColumnsComputedAhead() override;

    ColumnsComputedAhead(const ColumnsComputedAhead&) = delete;
    ColumnsComputedAhead& operator=(const ColumnsComputedAhead&) = delete;

    int priority() const override { return drawing_.priority; }
    void executeJob() override;

protected:
    struct PendingColumn {
        std::unique_ptr<ColumnJob::Column> column;
        bool scanned = false;
        bool randomKnown = false;
        bool placing = false;
        std::vector<PlacedPixels> outputs; // one per piece
        std::vector<char> done; // of each piece
        int piecesDone = 0;
        std::atomic<bool> dropped{false};

        UniformRandomSequence randomAfter() const
        {
            UniformRandomSequence after = column->random;
            after.skip(column->randomValues);
            return after;
        }
    };

    struct Job {
        ColumnWork kind;
        std::shared_ptr<PendingColumn> column;
        int piece = 0; // for Place
    };

    // All of these hold the lock.
    void append(std::unique_ptr<ColumnJob::Column> column, bool randomKnown);
    void extend();
    void schedule();
    void startPlacing(const std::shared_ptr<PendingColumn>& column);
    void offer(Job job);
    // One more job for the scheduler, of the drawing's own kind, which runOwnJob() then runs.
    void offerOwnJob();
    void dropAll();
    // Hands the jobs offered to the scheduler, with the lock released: it takes a lock of its own and wakes workers.
    void queueOffered(std::unique_lock<std::mutex>& lock);
    void notifyDrawing(const Job* job)
    {
        if (drawingWaits_ && drawingAwaits(job)) {
            drawingDone_.notify_all();
        }
    }
    // Ends the workers' part: nothing queued runs, and nothing running goes on, once it returns. Without the lock;
    // every drawing calls it before its own members go.
    void stopWorkers();

    // With the lock: a column of the drawing's own kind, which may hold what only that drawing needs of it.
    virtual std::shared_ptr<PendingColumn> newColumn() const { return std::make_shared<PendingColumn>(); }
    // On a worker without the lock, after a piece is placed into its output.
    virtual void placed(PendingColumn&, int /*piece*/) { }
    // With the lock, after a scan or a piece is reported.
    virtual void reported(const Job&) { }
    // With the lock, on a worker when no scan is queued: runs a job of the drawing's own kind and returns true, or
    // false when it has none queued. It may release the lock while it runs.
    virtual bool runOwnJob(std::unique_lock<std::mutex>& /*lock*/) { return false; }
    // With the lock, after each job (null for one of the drawing's own kind): whether the waiting calling thread has
    // anything to do now. Otherwise it only looks in every LookInterval: woken by every job of fifteen workers, it
    // spent as much time being woken as writing.
    virtual bool drawingAwaits(const Job* /*job*/) const { return true; }

    const ColumnJob& job_;
    DrawingSurface& surface_;
    const ColumnDrawing drawing_;
    const int columnsAhead_;
    std::mutex mutex_;
    std::condition_variable drawingDone_;
    bool drawingWaits_ = false;
    std::deque<std::shared_ptr<PendingColumn>> ahead_; // from the column to draw next on
    long nextIndex_ = 0; // of the next column to append
    std::size_t pixelsPlacing_ = 0;
    std::array<std::deque<Job>, 2> queues_; // by ColumnWork
    int offered_ = 0; // jobs not yet handed to the scheduler

    // Scans a column or places a piece with the lock released, then reports it: on a worker, or on the calling
    // thread where it needs the job next and no worker has taken it.
    void complete(const Job& job, std::unique_lock<std::mutex>& lock);
    // With the lock, on the calling thread while it waits: what a worker's job threw (memory that ran out), thrown
    // again here, where the drawing's caller can catch it. No job of the drawing starts after the failure.
    void rethrowFailure() const
    {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }
    bool failed() const { return failure_ != nullptr; } // with the lock
    // With the lock: keeps the buffer of a piece whose pixels are written for a piece placed later. Freed on the
    // thread that wrote them and allocated again on another, the buffers of a large drawing stayed by the tens of
    // megabytes in the allocator's arena of each thread that freed them; kept here, they go round between the threads
    // and are freed once, with the drawing.
    void recycle(PlacedPixels& placed);

private:
    std::vector<std::vector<PlacedPixel>> spare_; // emptied buffers, for the pieces placed next
    bool workersStopped_ = false;
    std::exception_ptr failure_;
};

// The calling thread looks in this often while it waits, to see a stop, and without yields to report progress.
constexpr std::chrono::milliseconds LookInterval{100};
