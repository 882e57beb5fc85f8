/*
 * Draws the columns in order on the calling thread while a helper thread, when there is one,
 * computes ahead. Each column has a plan that goes from Waiting through Scanning to Scanned. Its
 * chunks are then claimed from the front by the drawing thread and from the back by the helper,
 * and only the drawing thread hands them to the surface. Claims and stage changes happen under
 * mutex_, computing and drawing outside it. Later columns are predicted from their predecessor and
 * discarded when the real input differs.
 */
#include "IcebergPipeline.h"

#include <algorithm>

namespace {
// How long the drawing thread watches for the helper's work before it sleeps: about a chunk's work.
constexpr std::chrono::microseconds DrawingWatch{200};

// Enough steps to make a chunk worth a claim, few enough that the two threads meet evenly at a column's end.
constexpr int ChunkSteps = 256;
}

// Called with the lock held and returns with it held; false means nothing could be claimed and the
// lock was never released.
bool IcebergPipeline::helpOnce(std::unique_lock<std::mutex>& lock)
{
    const Task task = claimAhead();
    if (task.plan == nullptr) {
        return false;
    }
    lock.unlock();
    run(task);
    lock.lock();
    finish(task);
    return true;
}

// Holds only once the scan is finished, as it needs the step count: 300 steps move the copy on by
// 1200 values.
UniformRandomSequence IcebergPipeline::Plan::randomAfter() const
{
    UniformRandomSequence after = input.random;
    after.skip(std::uint64_t(scan.steps) * RandomValuesPerStep);
    return after;
}

// With a helper, its mutex guards the plans too, so that waiting for a change and reading the
// plans share one lock.
IcebergPipeline::IcebergPipeline(const PixelGrid& grid, double columnStep)
    : grid_(grid)
    , columnStep_(columnStep)
    , helper_(HelperThread::instance())
    , mutex_(helper_ != nullptr ? helper_->mutex() : ownMutex_)
{
    if (helper_ != nullptr) {
        const std::lock_guard lock(mutex_);
        helper_->enter(this);
    }
}

IcebergPipeline::~IcebergPipeline()
{
    std::unique_lock lock(mutex_);
    if (helper_ != nullptr) {
        helper_->leave(this);
    }
    // Waits for running tasks, which still write into the plans' buffers, before the members are
    // destroyed.
    discardFrom(current_, lock);
}

void IcebergPipeline::drawColumn(const IcebergColumnInput& input, DrawingSurface& surface)
{
    std::unique_lock lock(mutex_);
    const long column = current_;
    Plan& plan = slot(column);
    // One wrong prediction spoils all later plans as well, since each derives from the one before
    // it.
    if (plan.column != column || !SameColumnInput(plan.input, input)) {
        discardFrom(column, lock);
        startPlan(plan, column, input);
    }

    std::size_t drawn = 0;
    for (;;) {
        if (plan.stage == Stage::Scanned) {
            // Only an unbroken run of finished chunks is drawn, to keep the drawing order: with 0,
            // 1 and 3 done, it stops before 2.
            std::size_t ready = drawn;
            while (ready < plan.chunks.size() && plan.chunks[ready].done) {
                ++ready;
            }
            if (ready > drawn) {
                lock.unlock();
                drawChunks(plan, drawn, ready, surface);
                lock.lock();
                drawn = ready;
                continue;
            }
            // A column without ice has no chunks, so it ends here right after its scan.
            if (drawn == plan.chunks.size()) {
                break;
            }
        }
        Task task;
        if (claimInPlan(plan, false, task)) {
            lock.unlock();
            run(task);
            lock.lock();
            finish(task);
            continue;
        }
        // The helper holds the scan or the next chunk to draw; without a helper nothing else can hold them.
        helper_->waitForChange(lock, DrawingWatch);
    }

    // Taken while the lock still keeps the plan from changing.
    const UniformRandomSequence after = plan.randomAfter();
    current_ = column + 1;
    if (helper_ != nullptr) {
        helper_->announce();
    }
    lock.unlock();
    ContinueUniformRandom(after);
}

// Never passes a column whose scan is unfinished, because the next column's random start depends
// on its step count.
IcebergPipeline::Task IcebergPipeline::claimAhead()
{
    for (long column = current_; column <= current_ + Lookahead; ++column) {
        Plan& plan = slot(column);
        if (plan.column != column) {
            // Only the drawing thread starts the column it draws; later ones follow from their predecessor.
            const Plan& previous = slot(column - 1);
            // A slot with work in flight cannot be restarted: that task still uses its chunks and
            // buffers.
            if (column == current_ || previous.column != column - 1 || previous.stage != Stage::Scanned
                || plan.inFlight != 0) {
                return {};
            }
            const double X = previous.input.X + columnStep_;
            if (!(X <= IcebergGridWidth)) {
                return {};
            }
            startPlan(plan, column, {X, previous.input.parameters, previous.randomAfter()});
        }
        Task task;
        if (claimInPlan(plan, true, task)) {
            return task;
        }
        if (plan.stage != Stage::Scanned) {
            return {};
        }
    }
    return {};
}

// Needs the lock. The unclaimed chunks are those from frontChunk to backChunk - 1: of five, the
// drawing thread takes 0 and the helper 4, until the two meet.
bool IcebergPipeline::claimInPlan(Plan& plan, bool fromBack, Task& task)
{
    if (plan.stage == Stage::Waiting) {
        plan.stage = Stage::Scanning;
        task = {&plan, true, 0, {}};
    } else if (plan.stage == Stage::Scanned && plan.frontChunk < plan.backChunk) {
        task = {&plan, false, fromBack ? --plan.backChunk : plan.frontChunk++, {}};
        // The earlier column was drawn before this one is, and its plan stays untouched until this one is drawn.
        const Plan& earlier = slot(plan.column - SineDistance);
        const double gridStep = plan.input.parameters.GridStep;
        // The first test matters because a freed slot carries column -1, which the subtraction can
        // also give.
        if (plan.column >= SineDistance && earlier.column == plan.column - SineDistance
            && earlier.stage == Stage::Scanned && earlier.input.parameters.GridStep == gridStep
            && columnStep_ == gridStep) {
            task.earlier = {&earlier.scan, &earlier.sines};
        }
    } else {
        return false;
    }
    ++plan.inFlight;
    return true;
}

// Runs without the lock: a scan has the plan to itself while it is Scanning, and each placing task
// writes its own chunk.
void IcebergPipeline::run(const Task& task) const
{
    Plan& plan = *task.plan;
    if (task.scan) {
        ScanIcebergColumn(plan.input, plan.scan);
        const std::vector<IcebergGridPoint>& points = plan.scan.points;
        plan.chunks.clear();
        int firstPoint = 0;
        int chunkSteps = 0;
        for (int point = 0; point < int(points.size()); ++point) {
            chunkSteps += points[std::size_t(point)].steps;
            // Points are never split: with 100, 100, 100 and 50 steps, the first chunk takes three
            // points and the second the last.
            if (chunkSteps >= ChunkSteps || point + 1 == int(points.size())) {
                // Room for two pixels a step keeps the chunks' ranges apart: one starting at step
                // 300 writes from pixel 600.
                const std::size_t firstPixel = std::size_t(points[std::size_t(firstPoint)].firstStep) * PointsPerStep;
                plan.chunks.push_back({firstPoint, point + 1, firstPixel, 0, PixelBounds(), false});
                firstPoint = point + 1;
                chunkSteps = 0;
            }
        }
        const std::size_t steps = std::size_t(plan.scan.steps);
        // Grown here, before any chunk can be claimed, since resizing later could move the storage
        // under a running task.
        if (plan.pixels.size() < steps * PointsPerStep) {
            plan.pixels.resize(steps * PointsPerStep);
        }
        if (plan.sines.argument.size() < steps) {
            plan.sines.argument.resize(steps);
            plan.sines.value.resize(steps);
        }
        return;
    }
    Chunk& chunk = plan.chunks[task.chunk];
    chunk.placed = PlaceIcebergPoints(plan.input, grid_, plan.scan, chunk.firstPoint, chunk.endPoint, task.earlier,
                                      plan.sines, plan.pixels.data() + chunk.firstPixel, chunk.bounds);
}

void IcebergPipeline::finish(const Task& task)
{
    Plan& plan = *task.plan;
    --plan.inFlight;
    // For a discarded plan only the count goes down, which discardFrom waits for; the result is
    // dropped.
    if (plan.stage != Stage::Free) {
        if (task.scan) {
            plan.stage = Stage::Scanned;
            plan.backChunk = plan.chunks.size();
        } else {
            plan.chunks[task.chunk].done = true;
        }
    }
    if (helper_ != nullptr) {
        helper_->announce();
    }
}

// Needs the lock and a slot without work in flight.
void IcebergPipeline::startPlan(Plan& plan, long column, const IcebergColumnInput& input)
{
    plan.column = column;
    plan.stage = Stage::Waiting;
    plan.input = input;
    plan.chunks.clear();
    plan.frontChunk = 0;
    plan.backChunk = 0;
    if (helper_ != nullptr) {
        helper_->announce();
    }
}

void IcebergPipeline::discardFrom(long column, std::unique_lock<std::mutex>& lock)
{
    // Free every slot at once, so that nothing new is claimed or started from them, then wait for the work
    // already under way in them to end before they are used again.
    for (Plan& plan : plans_) {
        if (plan.column >= column) {
            plan.column = -1;
            plan.stage = Stage::Free;
        }
    }
    const auto idle = [this] {
        return std::all_of(plans_.begin(), plans_.end(), [](const Plan& plan) { return plan.inFlight == 0; });
    };
    // Without a helper this never waits, as the drawing thread finishes each task before it gets
    // here.
    while (!idle()) {
        helper_->waitForChange(lock, DrawingWatch);
    }
}

void IcebergPipeline::drawChunks(Plan& plan, std::size_t first, std::size_t last, DrawingSurface& surface) const
{
    for (std::size_t chunk = first; chunk < last; ++chunk) {
        const Chunk& placed = plan.chunks[chunk];
        surface.setPlacedPixels(plan.pixels.data() + placed.firstPixel, placed.placed, placed.bounds);
    }
}
