#pragma once

#include "engine/ColumnsComputedAhead.h"

#include <functional>

// The drawings that the calling thread writes (the window's, every one with a yield): columns are scanned and placed
// ahead on the workers, and their pixels written here in drawing order. afterColumn may change what the next
// columns read (c, the quality) or the sequence, so before a column is drawn, work computed ahead from another
// input or sequence than it finds is dropped.
class InOrderWriter final : public ColumnsComputedAhead {
public:
    using ColumnsComputedAhead::ColumnsComputedAhead;
    ~InOrderWriter() override { stopWorkers(); }

    // Scans and pieces of a column only.
    bool shortJobs() const override { return true; }

    // From column first on. False when afterColumn or the stop ends it early.
    bool draw(UniformRandomSequence& random, const std::function<bool(long)>& afterColumn, long first = 0);

private:
    // Waits until the column's scan, or its piece, is done, or false at a stop. Meanwhile the calling thread runs the
    // job that it waits for itself while no worker has taken it, as when the workers serve other drawings.
    bool helpOrWait(std::unique_lock<std::mutex>& lock, ColumnWork kind, const PendingColumn& pending, int piece = 0);
    bool drawingAwaits(const Job* job) const override;

    // What the calling thread waits for, while it waits.
    const PendingColumn* awaitedColumn_ = nullptr;
    ColumnWork awaitedKind_ = ColumnWork::Scan;
    int awaitedPiece_ = 0;
};
