#pragma once

#include "engine/ColumnsComputedAhead.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// The drawings of a poster's large surface without yields: the workers place the pixels and write them too, each
// block of rows by one worker at a time, column after column, so that every pixel still ends with the colour of its
// last writer in drawing order. Nothing the drawing reads changes before its end (it reads a copy of its
// parameters), so no column is checked against its input.
class RowBlockWriters final : public ColumnsComputedAhead {
public:
    RowBlockWriters(const ColumnJob& job, DrawingSurface& surface, const ColumnDrawing& drawing, int workers,
                    int rowBlocks);
    ~RowBlockWriters() override { stopWorkers(); }

    // Not short: a write goes on while its block has columns, and jobs queued meanwhile must wake an idle worker
    // instead of waiting for the writer (JobProvider::shortJobs()).
    bool shortJobs() const override { return false; }

    // The calling thread only looks in now and then, for afterColumn with the last column handed to the writers.
    // False when afterColumn or the stop ends it early.
    bool draw(UniformRandomSequence& random, const std::function<bool(long)>& afterColumn);

private:
    struct RowBlockColumn final : PendingColumn {
        // Where the workers write: the start of each block of rows in each piece's output, and its end.
        std::vector<std::vector<std::uint32_t>> rowBlockStarts;
        std::size_t rowBlocksLeft = 0; // to be written
    };

    struct RowBlock {
        std::deque<std::shared_ptr<RowBlockColumn>> columns; // handed over and not yet written, in drawing order
        bool writing = false;
    };

    // Every column of the drawing is one, made here.
    std::shared_ptr<PendingColumn> newColumn() const override { return std::make_shared<RowBlockColumn>(); }
    static RowBlockColumn& rowBlockColumn(PendingColumn& pending) { return static_cast<RowBlockColumn&>(pending); }

    void placed(PendingColumn& pending, int piece) override;
    void reported(const Job& job) override;
    // The drawing's own jobs: each writes one block of rows.
    bool runOwnJob(std::unique_lock<std::mutex>& lock) override;
    void writeRows(std::size_t rowBlock, std::unique_lock<std::mutex>& lock);
    // The workers hand over and write without the calling thread, which only ends the drawing: woken after every
    // job, it took a fifth of a core from them on a poster.
    bool drawingAwaits(const Job*) const override { return finished(); }
    bool finished() const;
    void handOver();
    std::size_t rowBlockOf(std::uint32_t index) const;

    std::vector<RowBlock> rowBlocks_;
    std::deque<std::size_t> rowBlocksToWrite_; // one for each job offered to write a block, in the order offered
    std::uint64_t reciprocal_; // of the pixels of a block, scaled by 2^shift_, for rowBlockOf
    int shift_;
    int rowBlocksWriting_ = 0;
    long handedOver_ = 0;
    UniformRandomSequence randomAfter_;
    PixelBounds written_;
};
