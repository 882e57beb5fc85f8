#include "engine/RowBlockWriters.h"

#include <algorithm>

namespace {
// rowBlockOf is exact for every pixel index below 2^IndexBits, more than any surface that QImage can hold.
constexpr int IndexBits = 31;

int ceilLog2(std::uint64_t n)
{
    int log = 0;
    while ((std::uint64_t(1) << log) < n) {
        ++log;
    }
    return log;
}
}

// The block of a pixel is its index divided by the pixels of a block, found by a multiplication and a shift
// (Granlund and Montgomery, "Division by invariant integers using multiplication", theorem 4.2, with N = 31): a
// division per pixel would cost as much as writing it. The reciprocal is below 2^32 + 1, so the product of an index
// below 2^31 stays within 64 bits.
RowBlockWriters::RowBlockWriters(const ColumnJob& job, DrawingSurface& surface, const ColumnDrawing& drawing,
                                 int workers, int rowBlocks)
    : ColumnsComputedAhead(job, surface, drawing, workers)
    , rowBlocks_(std::size_t(rowBlocks))
{
    const int blocks = int(rowBlocks_.size());
    const std::uint64_t pixels
        = std::uint64_t((surface.height() + blocks - 1) / blocks) * std::uint64_t(surface.width());
    shift_ = IndexBits + ceilLog2(pixels);
    reciprocal_ = ((std::uint64_t(1) << shift_) + pixels - 1) / pixels;
}

std::size_t RowBlockWriters::rowBlockOf(std::uint32_t index) const
{
    return std::size_t((reciprocal_ * index) >> shift_);
}

// A piece's pixels by block, each block's in drawing order: dealt into one bucket a block as each pixel's block is
// found, then laid back block after block over the piece's own pixels.
void RowBlockWriters::placed(PendingColumn& pending, int piece)
{
    std::vector<PlacedPixel>& pixels = pending.outputs[std::size_t(piece)].pixels;
    thread_local std::vector<std::vector<PlacedPixel>> buckets;
    buckets.resize(rowBlocks_.size());
    for (std::vector<PlacedPixel>& bucket : buckets) {
        bucket.clear();
    }
    for (const PlacedPixel& pixel : pixels) {
        buckets[rowBlockOf(pixel.index)].push_back(pixel);
    }
    std::vector<std::uint32_t>& starts = rowBlockColumn(pending).rowBlockStarts[std::size_t(piece)];
    starts.assign(rowBlocks_.size() + 1, 0);
    auto out = pixels.begin();
    for (std::size_t block = 0; block < buckets.size(); ++block) {
        out = std::copy(buckets[block].begin(), buckets[block].end(), out);
        starts[block + 1] = std::uint32_t(out - pixels.begin());
    }
}

void RowBlockWriters::reported(const Job& job)
{
    if (job.kind == ColumnWork::Scan) {
        rowBlockColumn(*job.column).rowBlockStarts.resize(std::size_t(job.column->column->pieces));
    } else {
        written_.include(job.column->outputs[std::size_t(job.piece)].bounds);
    }
    handOver();
}

// Hands every column at the front whose pieces are all placed, in order, to the writers of every block.
void RowBlockWriters::handOver()
{
    while (!ahead_.empty() && ahead_.front()->scanned && ahead_.front()->placing
           && ahead_.front()->piecesDone == ahead_.front()->column->pieces) {
        const auto pending = std::static_pointer_cast<RowBlockColumn>(ahead_.front());
        ahead_.pop_front();
        randomAfter_ = pending->randomAfter();
        ++handedOver_;
        pending->rowBlocksLeft = rowBlocks_.size();
        for (std::size_t block = 0; block < rowBlocks_.size(); ++block) {
            rowBlocks_[block].columns.push_back(pending);
            if (!rowBlocks_[block].writing) {
                rowBlocks_[block].writing = true;
                ++rowBlocksWriting_;
                rowBlocksToWrite_.push_back(block);
                offerOwnJob();
            }
        }
        extend();
    }
}

bool RowBlockWriters::runOwnJob(std::unique_lock<std::mutex>& lock)
{
    if (rowBlocksToWrite_.empty()) {
        return false;
    }
    const std::size_t block = rowBlocksToWrite_.front();
    rowBlocksToWrite_.pop_front();
    writeRows(block, lock);
    return true;
}

// Writes the block's columns in drawing order while there are any, until a job of the drawing fails: the block's
// only writer meanwhile, and no two blocks share a pixel.
void RowBlockWriters::writeRows(std::size_t block, std::unique_lock<std::mutex>& lock)
{
    while (!failed() && !rowBlocks_[block].columns.empty()) {
        const std::shared_ptr<RowBlockColumn> pending = rowBlocks_[block].columns.front();
        rowBlocks_[block].columns.pop_front();
        lock.unlock();
        for (int piece = 0; piece < pending->column->pieces; ++piece) {
            const std::vector<PlacedPixel>& pixels = pending->outputs[std::size_t(piece)].pixels;
            const std::vector<std::uint32_t>& starts = pending->rowBlockStarts[std::size_t(piece)];
            surface_.writePlacedPixels(pixels.data() + starts[block], starts[block + 1] - starts[block]);
        }
        lock.lock();
        if (--pending->rowBlocksLeft == 0) {
            pixelsPlacing_ -= pending->column->pixels;
            for (PlacedPixels& placed : pending->outputs) {
                recycle(placed);
            }
            pending->outputs.clear();
            schedule();
            // A column of no pieces that the memory freed just now let be placed is placed already.
            handOver();
        }
    }
    rowBlocks_[block].writing = false;
    --rowBlocksWriting_;
}

bool RowBlockWriters::finished() const
{
    return handedOver_ == job_.columnCount() && rowBlocksWriting_ == 0;
}

bool RowBlockWriters::draw(UniformRandomSequence& random, const std::function<bool(long)>& afterColumn)
{
    std::unique_lock lock(mutex_);
    append(job_.column(0), true);
    ahead_.front()->column->random = random;
    randomAfter_ = random;
    extend();
    long reported = -1;
    for (;;) {
        queueOffered(lock);
        rethrowFailure();
        const bool finished = this->finished();
        if (!finished) {
            drawingWaits_ = true;
            drawingDone_.wait_for(lock, LookInterval);
            drawingWaits_ = false;
        }
        rethrowFailure();
        if (drawing_.stopped()) {
            return false;
        }
        if (handedOver_ - 1 > reported) {
            reported = handedOver_ - 1;
            lock.unlock();
            const bool goOn = afterColumn(reported);
            lock.lock();
            if (!goOn) {
                return false;
            }
        }
        if (finished) {
            break;
        }
    }
    surface_.markChanged(written_);
    random = randomAfter_;
    return true;
}
