#pragma once

#include "surface/DrawingSurface.h"
#include "surface/UniformRandom.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// A layer drawn as a sequence of columns, each computed apart from drawing it. A job knows nothing of threads:
// it reads its input, scans a column, and places the points of one piece of it.
class ColumnJob {
public:
    // One column's input, and what its scan found. A job derives its own column with what it needs.
    class Column {
    public:
        virtual ~Column() = default;

        UniformRandomSequence random; // where the sequence stands when the column begins; set by the engine
        // Set by scan():
        int pieces = 0; // placed one by one, in drawing order
        std::uint64_t randomValues = 0; // drawn by the whole column
        std::size_t pixels = 0; // placed by the whole column at most, for the memory the engine lets ahead
    };

    virtual ~ColumnJob() = default;

    virtual long columnCount() const = 0;

    // The input of a column from the layer's state as it stands: called on the drawing thread, where the state
    // may change between columns, or, where the workers write and nothing changes, on a worker.
    virtual std::unique_ptr<Column> column(long index) const = 0;
    // Whether two columns of the same index compute the same points, apart from their random sequence.
    virtual bool sameInput(const Column& a, const Column& b) const = 0;

    // On any thread, at the same time for different columns and pieces.
    virtual void scan(Column& column) const = 0;
    virtual void place(const Column& column, int piece, PlacedPixels& out) const = 0;
};
