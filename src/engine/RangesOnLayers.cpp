#include "engine/RangesOnLayers.h"

#include "engine/TaskGroup.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {
// The work of a column besides its pixels, in pixels: so that runs of empty columns are not cut as if free.
constexpr std::size_t ColumnWork = 64;
// Scans in a task: enough that a task is worth a worker's claim.
constexpr long ScansInTask = 16;
// Strips of rows laid over the surface, per layer.
constexpr int StripsPerLayer = 2;

// Layers of the surface's size, 0 where nothing was written: no colour is 0, its alpha being opaque. One mapping
// for all, rather than allocations: its pages are zero without a pass over them, only those written are ever
// touched, and it goes back to the system whole at the end, in one unmapping, instead of staying in the allocators'
// arenas of the threads that drew.
class Layers {
public:
    Layers(int count, std::size_t pixels)
        : pixels_(std::max<std::size_t>(1, pixels))
        , bytes_(std::size_t(count) * pixels_ * sizeof(std::uint32_t))
        , bounds_(std::size_t(count))
    {
        void* const mapped = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        first_ = static_cast<std::uint32_t*>(mapped);
    }
    ~Layers() { munmap(first_, bytes_); }
    Layers(const Layers&) = delete;
    Layers& operator=(const Layers&) = delete;

    // By one thread at a time for each layer.
    void write(int layer, const PlacedPixels& placed)
    {
        std::uint32_t* const pixels = this->pixels(layer);
        for (const PlacedPixel& pixel : placed.pixels) {
            pixels[pixel.index] = pixel.argb;
        }
        bounds_[std::size_t(layer)].include(placed.bounds);
    }

    std::uint32_t* pixels(int layer) const { return first_ + std::size_t(layer) * pixels_; }
    const PixelBounds& bounds(int layer) const { return bounds_[std::size_t(layer)]; }

private:
    std::size_t pixels_;
    std::size_t bytes_;
    std::uint32_t* first_ = nullptr;
    std::vector<PixelBounds> bounds_;
};
}

bool DrawRangesOnLayers(const ColumnJob& job, DrawingSurface& surface, UniformRandomSequence& random,
                        const std::function<bool(long)>& afterColumn, const ColumnDrawing& drawing, int layerCount)
{
    const long count = job.columnCount();
    std::vector<std::unique_ptr<ColumnJob::Column>> columns(static_cast<std::size_t>(count));
    if (!RunTasks(
            int((count + ScansInTask - 1) / ScansInTask), drawing.priority,
            [&](int task) {
                const long end = std::min(count, (task + 1) * ScansInTask);
                for (long index = task * ScansInTask; index < end; ++index) {
                    columns[std::size_t(index)] = job.column(index);
                    job.scan(*columns[std::size_t(index)]);
                }
            },
            drawing.stop)) {
        return false;
    }

    // Each column's random values start where the earlier columns leave the sequence; the runs end where their
    // share of the work does.
    UniformRandomSequence after = random;
    std::size_t total = 0;
    for (const auto& column : columns) {
        column->random = after;
        after.skip(column->randomValues);
        total += column->pixels + ColumnWork;
    }
    const int runs = std::max(1, layerCount);
    std::vector<long> runEnd;
    std::size_t done = 0;
    for (long index = 0; index < count; ++index) {
        done += columns[std::size_t(index)]->pixels + ColumnWork;
        // Cut after this column once it passes the next run's share, the last run taking the rest.
        while (int(runEnd.size()) < runs - 1 && done * std::size_t(runs) >= total * (runEnd.size() + 1)) {
            runEnd.push_back(index + 1);
        }
    }
    while (int(runEnd.size()) < runs) {
        runEnd.push_back(count);
    }

    Layers layers(runs, std::size_t(surface.width()) * std::size_t(surface.height()));
    std::vector<char> drawn(std::size_t(runs), 0);
    {
        TaskGroup group(runs, drawing.priority, [&](int run) {
            PlacedPixels placed;
            for (long index = run == 0 ? 0 : runEnd[std::size_t(run) - 1]; index < runEnd[std::size_t(run)]; ++index) {
                if (drawing.stopped()) {
                    return;
                }
                const ColumnJob::Column& column = *columns[std::size_t(index)];
                for (int piece = 0; piece < column.pieces; ++piece) {
                    placed.pixels.clear();
                    placed.bounds = PixelBounds();
                    job.place(column, piece, placed);
                    layers.write(run, placed);
                }
            }
            drawn[std::size_t(run)] = 1;
        }, {drawing.stop});
        for (int run = 0; run < runs; ++run) {
            if (!group.waitFor(run) || drawing.stopped() || drawn[std::size_t(run)] == 0) {
                return false;
            }
            for (long index = run == 0 ? 0 : runEnd[std::size_t(run) - 1]; index < runEnd[std::size_t(run)]; ++index) {
                if (!afterColumn(index)) {
                    return false;
                }
            }
        }
    }

    // Laid over in strips of rows, each strip by one thread, the layers in drawing order; without a stop, which the
    // few rows left would not make worth a surface half laid over.
    PixelBounds written;
    for (int run = 0; run < runs; ++run) {
        written.include(layers.bounds(run));
    }
    if (!written.isEmpty()) {
        const int rows = written.bottom - written.top + 1;
        const int strips = std::min(runs * StripsPerLayer, rows);
        RunTasks(strips, drawing.priority, [&](int strip) {
            const int top = written.top + int(std::int64_t(rows) * strip / strips);
            const int bottom = written.top + int(std::int64_t(rows) * (strip + 1) / strips) - 1;
            for (int run = 0; run < runs; ++run) {
                const PixelBounds& bounds = layers.bounds(run);
                if (!bounds.isEmpty()) {
                    surface.writeLayer(layers.pixels(run), bounds.left, std::max(top, bounds.top), bounds.right,
                                       std::min(bottom, bounds.bottom));
                }
            }
        });
        surface.markChanged(written);
    }
    random = after;
    return true;
}
