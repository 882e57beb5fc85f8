/*
 * Takes columns one by one on the calling thread, reusing the front of ahead_ when it still
 * matches, waiting for its scan and then its pieces, and writing those to the surface. The lock is
 * held except while jobs are handed over or run, pixels are written, or the callback runs. The
 * random sequence passes from column to column through the caller's variable, which moves on only
 * once a whole column is written.
 */
#include "engine/InOrderWriter.h"

#include <algorithm>

bool InOrderWriter::helpOrWait(std::unique_lock<std::mutex>& lock, ColumnWork kind, const PendingColumn& pending,
                               int piece)
{
    const auto ready = [&] { return kind == ColumnWork::Scan ? pending.scanned : pending.done[std::size_t(piece)] != 0; };
    queueOffered(lock);
    while (!ready()) {
        rethrowFailure();
        if (drawing_.stopped()) {
            return false;
        }
        std::deque<Job>& queue = queues_[std::size_t(kind)];
        // Its pieces are queued in order, so the first found is the one needed soonest.
        const auto queued
            = std::find_if(queue.begin(), queue.end(), [&](const Job& job) { return job.column.get() == &pending; });
        // Erased before it runs, so that no worker can take the same job while complete() has the
        // lock released.
        if (queued != queue.end()) {
            const Job job = std::move(*queued);
            queue.erase(queued);
            complete(job, lock);
            continue;
        }
        awaitedColumn_ = &pending;
        awaitedKind_ = kind;
        awaitedPiece_ = piece;
        drawingWaits_ = true;
        // The time limit lets the loop look at the stop again even when no awaited job is
        // reported.
        drawingDone_.wait_for(lock, LookInterval);
        drawingWaits_ = false;
        awaitedColumn_ = nullptr;
    }
    return true;
}

bool InOrderWriter::drawingAwaits(const Job* job) const
{
    // The piece number counts only for Place; a scan is matched by its column alone.
    return job != nullptr && job->column.get() == awaitedColumn_ && job->kind == awaitedKind_
        && (job->kind == ColumnWork::Scan || job->piece == awaitedPiece_);
}

bool InOrderWriter::draw(UniformRandomSequence& random, const std::function<bool(long)>& afterColumn, long first)
{
    std::unique_lock lock(mutex_);
    for (long index = first; index < job_.columnCount(); ++index) {
        std::unique_ptr<ColumnJob::Column> actual = job_.column(index);
        actual->random = random;
        // The sequence is compared too, since a callback that draws random values moves the start
        // of every later column.
        if (ahead_.empty() || !ahead_.front()->randomKnown || !(ahead_.front()->column->random == random)
            || !job_.sameInput(*ahead_.front()->column, *actual)) {
            // Computed from an input that the last yield changed, or not computed at all.
            dropAll();
            nextIndex_ = index;
            append(std::move(actual), true);
        }
        extend();
        const std::shared_ptr<PendingColumn> pending = ahead_.front();
        if (!helpOrWait(lock, ColumnWork::Scan, *pending)) {
            return false;
        }
        if (!pending->placing) {
            startPlacing(pending);
        }
        // Draws each run of placed pieces at once, with the lock released.
        for (int drawn = 0; drawn < pending->column->pieces;) {
            if (!helpOrWait(lock, ColumnWork::Place, *pending, drawn)) {
                return false;
            }
            // With piece 2 next and 2, 3 and 4 done but not 5, ready becomes 5: three pieces are
            // written in one unlocked stretch, then piece 5 is awaited.
            int ready = drawn;
            while (ready < pending->column->pieces && pending->done[std::size_t(ready)] != 0) {
                ++ready;
            }
            lock.unlock();
            for (int piece = drawn; piece < ready; ++piece) {
                surface_.setPlacedPixels(pending->outputs[std::size_t(piece)]);
            }
            lock.lock();
            for (; drawn < ready; ++drawn) {
                recycle(pending->outputs[std::size_t(drawn)]);
            }
        }
        random = pending->randomAfter();
        // Given back before extend(), which can then count this column's pixels as free.
        pixelsPlacing_ -= pending->column->pixels;
        ahead_.pop_front();
        extend();
        queueOffered(lock);
        lock.unlock();
        const bool goOn = afterColumn(index);
        lock.lock();
        if (!goOn) {
            return false;
        }
    }
    return true;
}
