#pragma once

#include "DrawingSurface.h"
#include "HelperThread.h"
#include "IcebergColumn.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

// The columns of one iceberg layer, computed ahead of drawing them. While the layer draws a column and yields,
// a helper thread goes on computing the next columns on the assumption that the yield changes nothing. Each column
// is drawn only from a computation whose input equals the column's actual input, checked when the column is
// drawn; anything else is thrown away and computed again. So the pictures, the random sequence and the order of
// the points are those of drawing every point in turn, and only the time differs.
//
// Both threads share the work of the column being drawn; the drawing itself, every pixel written to the surface,
// stays on the calling thread. A layer drawn inside a yield of another has its own pipeline and gets the helper
// until it ends.
class IcebergPipeline final : private HelperThread::Job {
public:
    IcebergPipeline(const PixelGrid& grid, double columnStep);
    ~IcebergPipeline();

    IcebergPipeline(const IcebergPipeline&) = delete;
    IcebergPipeline& operator=(const IcebergPipeline&) = delete;

    // Draws the next column of the layer and moves the process-wide random sequence on past its values.
    void drawColumn(const IcebergColumnInput& input, DrawingSurface& surface);

private:
    bool helpOnce(std::unique_lock<std::mutex>& lock) override;

    // How many columns the helper may work ahead of the one being drawn. A column's plan stays until it has
    // served as the source of sines five columns on.
    static constexpr int Lookahead = 3;
    static constexpr int SineDistance = 5;
    static constexpr std::size_t Slots = Lookahead + SineDistance + 1;

    enum class Stage { Free, Waiting, Scanning, Scanned };

    struct Chunk {
        int firstPoint;
        int endPoint;
        std::size_t firstPixel;
        std::size_t placed = 0;
        PixelBounds bounds;
        bool done = false;
    };

    struct Plan {
        long column = -1;
        Stage stage = Stage::Free;
        IcebergColumnInput input{};
        IcebergColumnScan scan;
        IcebergColumnSines sines;
        std::vector<Chunk> chunks;
        std::vector<PlacedPixel> pixels;
        // Chunks not yet claimed: the drawing thread takes them from the front, the helper from the back, so
        // that each keeps to its own rows and the sines it takes over are mostly in its own cache.
        std::size_t frontChunk = 0;
        std::size_t backChunk = 0;
        int inFlight = 0;

        UniformRandomSequence randomAfter() const;
    };

    struct Task {
        Plan* plan = nullptr;
        bool scan = false;
        std::size_t chunk = 0;
        IcebergSineSource earlier;
    };

    Plan& slot(long column) { return plans_[std::size_t(column) % Slots]; }

    // All of these but run() hold the lock.
    Task claimAhead();
    bool claimInPlan(Plan& plan, bool fromBack, Task& task);
    void run(const Task& task) const;
    void finish(const Task& task);
    void startPlan(Plan& plan, long column, const IcebergColumnInput& input);
    void discardFrom(long column, std::unique_lock<std::mutex>& lock);
    void drawChunks(Plan& plan, std::size_t first, std::size_t last, DrawingSurface& surface) const;

    PixelGrid grid_;
    double columnStep_;
    HelperThread* helper_;
    std::mutex ownMutex_; // when there is no helper
    std::mutex& mutex_;
    std::array<Plan, Slots> plans_;
    long current_ = 0; // the column being drawn, or the next one
};
