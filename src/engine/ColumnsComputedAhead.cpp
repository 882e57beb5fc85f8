#include "engine/ColumnsComputedAhead.h"

#include "engine/DrawingPolicy.h"

#include <algorithm>
#include <utility>

ColumnsComputedAhead::ColumnsComputedAhead(const ColumnJob& job, DrawingSurface& surface, const ColumnDrawing& drawing, int workers)
    : job_(job)
    , surface_(surface)
    , drawing_(drawing)
    , columnsAhead_(ColumnsAheadFor(workers))
{
}

ColumnsComputedAhead::~ColumnsComputedAhead()
{
    stopWorkers();
}

void ColumnsComputedAhead::stopWorkers()
{
    if (workersStopped_) {
        return;
    }
    workersStopped_ = true;
    {
        const std::lock_guard lock(mutex_);
        dropAll();
    }
    JobScheduler::shared().cancel(*this);
}

void ColumnsComputedAhead::append(std::unique_ptr<ColumnJob::Column> column, bool randomKnown)
{
    const std::shared_ptr<PendingColumn> pending = newColumn();
    pending->column = std::move(column);
    pending->randomKnown = randomKnown;
    ahead_.push_back(pending);
    ++nextIndex_;
    offer({ColumnWork::Scan, pending});
}

// The layer's state between columns is the best guess of what the next columns will read.
void ColumnsComputedAhead::extend()
{
    while (int(ahead_.size()) < columnsAhead_ && nextIndex_ < job_.columnCount()) {
        append(job_.column(nextIndex_), false);
    }
    schedule();
}

// Passes each known random start on to the next scanned column, and places columns in order while the memory ahead
// allows. That memory is every column placed and not yet written, handed to the writers or not: a column past it is
// placed only once nothing else is held, so that writers made late by a busy machine hold up the placing instead of
// letting it run on without bound.
void ColumnsComputedAhead::schedule()
{
    for (std::size_t n = 0; n < ahead_.size(); ++n) {
        const std::shared_ptr<PendingColumn>& pending = ahead_[n];
        if (!pending->scanned || !pending->randomKnown) {
            return;
        }
        if (n + 1 < ahead_.size() && !ahead_[n + 1]->randomKnown) {
            ahead_[n + 1]->column->random = pending->randomAfter();
            ahead_[n + 1]->randomKnown = true;
        }
        if (!pending->placing) {
            if (pixelsPlacing_ > 0 && !PlacesAhead(pixelsPlacing_, pending->column->pixels)) {
                return;
            }
            startPlacing(pending);
        }
    }
}

void ColumnsComputedAhead::startPlacing(const std::shared_ptr<PendingColumn>& pending)
{
    pending->placing = true;
    pixelsPlacing_ += pending->column->pixels;
    for (int piece = 0; piece < pending->column->pieces; ++piece) {
        offer({ColumnWork::Place, pending, piece});
    }
}

void ColumnsComputedAhead::offer(Job job)
{
    if (failure_) {
        return;
    }
    queues_[std::size_t(job.kind)].push_back(std::move(job));
    ++offered_;
}

void ColumnsComputedAhead::offerOwnJob()
{
    if (!failure_) {
        ++offered_;
    }
}

void ColumnsComputedAhead::dropAll()
{
    for (const std::shared_ptr<PendingColumn>& pending : ahead_) {
        pending->dropped = true;
    }
    ahead_.clear();
    for (std::deque<Job>& queue : queues_) {
        queue.clear();
    }
    offered_ = 0;
    pixelsPlacing_ = 0;
    JobScheduler::shared().dropQueued(*this);
}

void ColumnsComputedAhead::queueOffered(std::unique_lock<std::mutex>& lock)
{
    if (offered_ == 0) {
        return;
    }
    const int jobs = offered_;
    offered_ = 0;
    lock.unlock();
    JobScheduler::shared().queue(*this, jobs);
    lock.lock();
}

void ColumnsComputedAhead::executeJob()
{
    std::unique_lock lock(mutex_);
    // Taken by a worker before a failure cleared the queues: nothing of the drawing starts after it.
    if (failure_) {
        return;
    }
    try {
        std::deque<Job>& scans = queues_[std::size_t(ColumnWork::Scan)];
        std::deque<Job>& pieces = queues_[std::size_t(ColumnWork::Place)];
        if (scans.empty() && runOwnJob(lock)) {
            notifyDrawing(nullptr);
        } else {
            std::deque<Job>& queue = scans.empty() ? pieces : scans;
            if (queue.empty()) {
                return;
            }
            const Job job = std::move(queue.front());
            queue.pop_front();
            complete(job, lock);
            // The drawing first: handing jobs over wakes workers, which may take this thread's processor a while.
            notifyDrawing(&job);
        }
        queueOffered(lock);
    } catch (...) {
        // Thrown on a worker, it would end the process: the drawing ends instead, and its caller is told.
        if (!lock.owns_lock()) {
            lock.lock();
        }
        if (!failure_) {
            failure_ = std::current_exception();
        }
        // No more of its jobs start. What is ahead is the calling thread's to take down: it may be drawing a column
        // of it now, and it ends the drawing at its next wait.
        for (std::deque<Job>& queue : queues_) {
            queue.clear();
        }
        offered_ = 0;
        JobScheduler::shared().dropQueued(*this);
        drawingDone_.notify_all();
    }
}

void ColumnsComputedAhead::recycle(PlacedPixels& placed)
{
    if (placed.pixels.capacity() > 0) {
        placed.pixels.clear();
        spare_.push_back(std::move(placed.pixels));
    }
    placed = PlacedPixels();
}

void ColumnsComputedAhead::complete(const Job& job, std::unique_lock<std::mutex>& lock)
{
    PendingColumn& pending = *job.column;
    if (job.kind == ColumnWork::Place && !pending.dropped && !spare_.empty()) {
        pending.outputs[std::size_t(job.piece)].pixels = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    if (!pending.dropped) {
        if (job.kind == ColumnWork::Scan) {
            job_.scan(*pending.column);
        } else {
            job_.place(*pending.column, job.piece, pending.outputs[std::size_t(job.piece)]);
            placed(pending, job.piece);
        }
    }
    lock.lock();
    if (job.kind == ColumnWork::Scan) {
        const std::size_t pieces = std::size_t(pending.column->pieces);
        pending.outputs.resize(pieces);
        pending.done.assign(pieces, 0);
        pending.scanned = true;
        if (!pending.dropped) {
            schedule();
        }
    } else {
        pending.done[std::size_t(job.piece)] = 1;
        ++pending.piecesDone;
    }
    if (!pending.dropped) {
        reported(job);
    }
}
