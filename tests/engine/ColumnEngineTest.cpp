#include "engine/ColumnEngine.h"
#include "engine/DrawingPolicy.h"
#include "engine/JobScheduler.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

// The bytes of large blocks that the process holds, and the most it held since the count was last restarted: the
// buffers of placed pixels, which a test of the memory a drawing holds ahead counts.
namespace {
constexpr std::size_t LargeBlock = std::size_t(1) << 16;
std::atomic<std::size_t> largeHeld{0};
std::atomic<std::size_t> mostLargeHeld{0};
std::atomic<std::size_t> largeAllocated{0}; // blocks, since the process began

void restartMostLargeHeld()
{
    mostLargeHeld = largeHeld.load();
}
}

void* operator new(std::size_t size)
{
    void* const block = std::malloc(std::max<std::size_t>(size, 1));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (const std::size_t bytes = malloc_usable_size(block); bytes >= LargeBlock) {
        ++largeAllocated;
        const std::size_t held = largeHeld += bytes;
        std::size_t most = mostLargeHeld.load();
        while (held > most && !mostLargeHeld.compare_exchange_weak(most, held)) { }
    }
    return block;
}

void operator delete(void* block) noexcept
{
    if (block == nullptr) {
        return;
    }
    if (const std::size_t bytes = malloc_usable_size(block); bytes >= LargeBlock) {
        largeHeld -= bytes;
    }
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

// The engine on a job of its own, apart from any landscape: every pixel ends with the colour of its last writer in
// drawing order, the sequence goes on past every column's values, and no column is left behind, whoever writes.
namespace {
// A piece's time taken on the processor, as a real piece takes it: the engine reckons a drawing's pace by its
// thread's processor time, in which a sleep does not count. Counted on that clock too: on a busy machine a piece
// timed by the wall clock got a fraction of its time on the processor, and slow columns looked quick to the pace.
std::chrono::nanoseconds processorTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void work(std::chrono::microseconds time)
{
    const auto until = processorTime() + time;
    while (processorTime() < until) { }
}

// Column k writes colour k + 1 to the pixels of its pieces: piece p of column k covers the pixels from
// (k + p) * stride on, every `spacing`-th one, `count` of them; so later columns overwrite parts of earlier ones.
struct Plan {
    long columns;
    int pieces; // per column; a column whose index is in `empty` has none
    std::vector<long> empty;
    std::size_t count;
    std::size_t stride;
    std::size_t spacing;
    std::uint64_t randomValues; // per column
    // Each piece of the columns from slowFrom on takes this long to place, so that the calling thread hands them to
    // the workers; a drawing of quick columns alone is drawn on the calling thread.
    std::chrono::microseconds pieceTime{};
    long slowFrom = 0;
    // From this column on, a piece placed by a worker throws std::bad_alloc, as a full memory would.
    long failFrom = -1;
    // Each piece of the columns before slowFrom waits this long off the processor: the columns stay quick to the
    // pace, but quick ones handed over leave the workers time to take those ahead from the calling thread.
    std::chrono::microseconds quickWait{};
};

class PatternJob final : public ColumnJob {
public:
    PatternJob(const Plan& plan, const PixelGrid& grid)
        : plan_(plan)
        , grid_(grid)
    {
    }

    long columnCount() const override { return plan_.columns; }
    std::unique_ptr<Column> column(long index) const override
    {
        // A layer's column past its last may read past the end of its own tables.
        EXPECT_LT(index, plan_.columns) << "a column asked for that the job does not have";
        auto column = std::make_unique<Indexed>();
        column->index = index;
        return column;
    }
    bool sameInput(const Column&, const Column&) const override { return true; }
    void scan(Column& base) const override
    {
        auto& column = static_cast<Indexed&>(base);
        const bool empty = std::find(plan_.empty.begin(), plan_.empty.end(), column.index) != plan_.empty.end();
        column.pieces = empty ? 0 : plan_.pieces;
        column.randomValues = plan_.randomValues;
        column.pixels = std::size_t(column.pieces) * plan_.count;
    }
    void place(const Column& base, int piece, PlacedPixels& out) const override
    {
        const auto& column = static_cast<const Indexed&>(base);
        if (column.index >= plan_.slowFrom) {
            work(plan_.pieceTime);
        } else {
            std::this_thread::sleep_for(plan_.quickWait);
        }
        if (plan_.failFrom >= 0 && column.index >= plan_.failFrom && std::this_thread::get_id() != drawingThread_) {
            throw std::bad_alloc();
        }
        if (piece == 0) {
            const std::lock_guard lock(mutex_);
            placedOn_[std::size_t(column.index)] = std::this_thread::get_id();
        }
        const std::size_t total = std::size_t(grid_.width()) * std::size_t(grid_.height());
        for (std::size_t n = 0; n < plan_.count; ++n) {
            const std::size_t index = (std::size_t(column.index + piece) * plan_.stride + n * plan_.spacing) % total;
            out.place(grid_, float(index % std::size_t(grid_.width())), float(index / std::size_t(grid_.width())),
                      Colour::fromArgb(std::uint32_t(column.index + 1)));
        }
    }

    // Before the drawing, from the thread that draws: workers know themselves by not being it.
    void drawnFrom(std::thread::id thread) const { drawingThread_ = thread; }

    // The thread that placed each column's first piece.
    std::vector<std::thread::id> placedOn() const
    {
        const std::lock_guard lock(mutex_);
        return placedOn_;
    }

    // What drawing every column in order one pixel at a time gives.
    std::vector<std::uint32_t> expected() const
    {
        const std::size_t total = std::size_t(grid_.width()) * std::size_t(grid_.height());
        std::vector<std::uint32_t> pixels(total, Colour().argb());
        for (long k = 0; k < plan_.columns; ++k) {
            if (std::find(plan_.empty.begin(), plan_.empty.end(), k) != plan_.empty.end()) {
                continue;
            }
            for (int piece = 0; piece < plan_.pieces; ++piece) {
                for (std::size_t n = 0; n < plan_.count; ++n) {
                    pixels[(std::size_t(k + piece) * plan_.stride + n * plan_.spacing) % total]
                        = Colour::fromArgb(std::uint32_t(k + 1)).argb();
                }
            }
        }
        return pixels;
    }

private:
    struct Indexed : Column {
        long index = 0;
    };

    Plan plan_;
    PixelGrid grid_;
    mutable std::thread::id drawingThread_;
    mutable std::mutex mutex_;
    mutable std::vector<std::thread::id> placedOn_ = std::vector<std::thread::id>(std::size_t(plan_.columns));
};

struct Case {
    const char* name;
    int width;
    int height;
    Plan plan;
    ColumnWrites writes;
};

class ColumnEngineTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override { SetRenderWorkerCount(GetParam() < 0 ? DefaultRenderWorkerCount() : GetParam()); }
    void TearDown() override { SetRenderWorkerCount(DefaultRenderWorkerCount()); }
};

TEST_P(ColumnEngineTest, EveryPixelEndsWithItsLastWriterAndTheSequenceGoesOnPastEveryColumn)
{
    const Case cases[] = {
        {"the window's size, written by the calling thread",
         613,
         445,
         {200, 3, {5, 6, 199}, 3000, 911, 7, 4, std::chrono::microseconds(30)},
         ColumnWrites::OnCaller},
        // Drawn alone on the calling thread until the columns turn slow, then handed over to the workers. The pace
        // of the first quick columns is stretched over all the columns left: with a hundred of them, a busy machine
        // or the sanitizers making one quick column cost 25 us of the calling thread's processor handed the rest
        // over at once, so there are few. The slow ones are long, so that workers woken late still take some.
        {"quick columns, then slow ones",
         613,
         445,
         {12, 2, {}, 20, 3, 1, 4, std::chrono::microseconds(10000), 6, -1, std::chrono::microseconds(1000)},
         ColumnWrites::OnCaller},
        {"a poster, written by the workers",
         3000,
         3000,
         {40, 4, {0, 17}, 400'000, 1'000'003, 13, 1},
         ColumnWrites::OnWorkers},
        // Columns overlap the next two dozen, some have no pieces: each run of them is drawn onto a layer of its own.
        {"the window's size, written by the workers",
         613,
         445,
         {200, 3, {0, 5, 6, 120, 199}, 3000, 911, 7, 4, std::chrono::microseconds(30)},
         ColumnWrites::OnWorkers},
        {"a poster of no columns", 3000, 3000, {0, 4, {}, 400'000, 1'000'003, 13, 1}, ColumnWrites::OnWorkers},
        // The first column alone is larger than the memory the engine lets ahead, and the rest have nothing to
        // place: each must still be drawn, in its turn.
        {"a poster whose first column fills the memory ahead",
         3000,
         3000,
         {12, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 4'500'000, 1, 2, 3},
         ColumnWrites::OnWorkers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface surface(c.width, c.height, {Colour(), QImage(), {}});
        const PatternJob job(c.plan, surface.grid());
        UniformRandomSequence random;
        long lastReported = -1;
        // A drawing that never ends is a failure, not a test run that never ends.
        std::thread::id drawingThread;
        auto drawing = std::async(std::launch::async, [&] {
            drawingThread = std::this_thread::get_id();
            return DrawColumns(job, surface, random,
                               [&](long column) {
                                   EXPECT_GT(column, lastReported);
                                   lastReported = column;
                                   return true;
                               },
                               {DrawingPriority::AnimationFrame, c.writes});
        });
        if (drawing.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            ADD_FAILURE() << "the drawing did not end";
            std::_Exit(1);
        }
        EXPECT_TRUE(drawing.get());
        EXPECT_EQ(lastReported, c.plan.columns - 1);

        // Slow columns go to the workers where there are any, and quick ones before them stay on the calling thread.
        if (RenderWorkerCount() > 0 && c.plan.pieceTime.count() > 0) {
            const std::vector<std::thread::id> placedOn = job.placedOn();
            for (long k = 0; k < c.plan.slowFrom; ++k) {
                EXPECT_EQ(placedOn[std::size_t(k)], drawingThread) << "quick column " << k;
            }
            EXPECT_NE(std::count(placedOn.begin() + c.plan.slowFrom, placedOn.end(), drawingThread),
                      c.plan.columns - c.plan.slowFrom)
                << "no slow column placed by a worker";
        }

        UniformRandomSequence after;
        after.skip(std::uint64_t(c.plan.columns) * c.plan.randomValues);
        EXPECT_EQ(random, after);

        const std::vector<std::uint32_t> expected = job.expected();
        long wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                wrong += surface.pixel(x, y).argb() != expected[std::size_t(y) * std::size_t(c.width) + std::size_t(x)];
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Memory that runs out on a worker must reach the drawing's caller, which can tell the user, instead of ending the
// process; and the workers must serve the next drawing as before.
TEST_P(ColumnEngineTest, AFailureOnAWorkerIsThrownToTheCallerAndTheNextDrawingIsWhole)
{
    if (RenderWorkerCount() == 0) {
        GTEST_SKIP() << "no workers to fail on";
    }
    const Case cases[] = {
        {"written by the calling thread",
         613,
         445,
         {60, 3, {}, 3000, 911, 7, 4, std::chrono::microseconds(300), 0, 20},
         ColumnWrites::OnCaller},
        {"a poster, written by the workers",
         3000,
         3000,
         {40, 4, {}, 400'000, 1'000'003, 13, 1, std::chrono::microseconds(300), 0, 10},
         ColumnWrites::OnWorkers},
        {"the window's size, written by the workers",
         613,
         445,
         {60, 3, {}, 3000, 911, 7, 4, std::chrono::microseconds(300), 0, 20},
         ColumnWrites::OnWorkers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool fails : {true, false}) {
            SCOPED_TRACE(fails ? "failing" : "the next drawing");
            Plan plan = c.plan;
            plan.failFrom = fails ? plan.failFrom : -1;
            DrawingSurface surface(c.width, c.height, {Colour(), QImage(), {}});
            const PatternJob job(plan, surface.grid());
            UniformRandomSequence random;
            auto drawing = std::async(std::launch::async, [&] {
                job.drawnFrom(std::this_thread::get_id());
                return DrawColumns(job, surface, random, [](long) { return true; },
                                   {DrawingPriority::AnimationFrame, c.writes});
            });
            if (drawing.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
                ADD_FAILURE() << "the drawing did not end";
                std::_Exit(1);
            }
            if (fails) {
                EXPECT_THROW(drawing.get(), std::bad_alloc);
                continue;
            }
            EXPECT_TRUE(drawing.get());
            const std::vector<std::uint32_t> expected = job.expected();
            long wrong = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    wrong += surface.pixel(x, y).argb()
                        != expected[std::size_t(y) * std::size_t(c.width) + std::size_t(x)];
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// No workers (a single core), two, and one per core.
INSTANTIATE_TEST_SUITE_P(Workers, ColumnEngineTest, testing::Values(0, 2, -1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param < 0 ? std::string("OnePerCore") : std::to_string(info.param);
                         });
}

namespace {
// Its columns are coloured by a shade that the test may change between columns, as a yield changes c: the
// engine must draw every column after the change from the new shade, whatever the workers computed ahead. Each
// piece may take a while, so that drawings at once overlap.
class ShadedJob final : public ColumnJob {
public:
    ShadedJob(long columns, const PixelGrid& grid, std::chrono::microseconds pieceTime = {})
        : columns_(columns)
        , grid_(grid)
        , pieceTime_(pieceTime)
    {
    }

    std::uint32_t shade = 0;
    // Called as each piece is placed, on the thread that places it.
    std::function<void()> placing;

    long columnCount() const override { return columns_; }
    std::unique_ptr<Column> column(long index) const override
    {
        auto column = std::make_unique<Shaded>();
        column->index = index;
        column->shade = shade;
        return column;
    }
    bool sameInput(const Column& a, const Column& b) const override
    {
        return static_cast<const Shaded&>(a).shade == static_cast<const Shaded&>(b).shade;
    }
    void scan(Column& column) const override
    {
        column.pieces = Pieces;
        column.randomValues = 1;
        column.pixels = std::size_t(Pieces * grid_.height());
    }
    void place(const Column& base, int piece, PlacedPixels& out) const override
    {
        const auto& column = static_cast<const Shaded&>(base);
        if (placing) {
            placing();
        }
        work(pieceTime_);
        // Column k covers the image's column k, each piece a part of its rows.
        for (int y = piece; y < grid_.height(); y += Pieces) {
            out.place(grid_, float(column.index % grid_.width()), float(y), colour(column.index, column.shade));
        }
    }

    static Colour colour(long index, std::uint32_t shade) { return Colour::fromArgb(std::uint32_t(index) + shade); }

private:
    static constexpr int Pieces = 3;
    struct Shaded : Column {
        long index = 0;
        std::uint32_t shade = 0;
    };

    long columns_;
    PixelGrid grid_;
    std::chrono::microseconds pieceTime_;
};

TEST_P(ColumnEngineTest, AColumnAfterItsInputChangedIsComputedFromTheNewInput)
{
    constexpr long Columns = 300;
    constexpr std::uint32_t NewShade = 1'000'000;
    for (const long changedAfter : {0L, 7L, 150L, Columns - 2}) {
        SCOPED_TRACE(testing::Message() << "shade changed after column " << changedAfter);
        DrawingSurface surface(Columns, 40, {Colour(), QImage(), {}});
        ShadedJob job(Columns, surface.grid(), std::chrono::microseconds(20));
        UniformRandomSequence random;
        EXPECT_TRUE(DrawColumns(job, surface, random,
                                [&](long column) {
                                    if (column == changedAfter) {
                                        job.shade = NewShade;
                                    }
                                    return true;
                                },
                                {}));
        long wrong = 0;
        for (int x = 0; x < Columns; ++x) {
            const Colour expected = ShadedJob::colour(x, x > changedAfter ? NewShade : 0);
            for (int y = 0; y < surface.height(); ++y) {
                wrong += surface.pixel(x, y).argb() != expected.argb();
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A job of the shared scheduler that notes when it runs, and holds its worker until it is freed.
class HeldJob final : public JobProvider {
public:
    HeldJob(int priority, bool held)
        : priority_(priority)
        , held_(held)
    {
    }

    int priority() const override { return priority_; }
    void executeJob() override
    {
        std::unique_lock lock(mutex_);
        ran_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
    }

    // False when it has not run within the time given.
    bool awaitRun(std::chrono::seconds within)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, within, [this] { return ran_; });
    }
    void free()
    {
        const std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

private:
    const int priority_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ran_ = false;
    bool held_;
};

// The window's nested drawing is started inside a yield of the one it interrupts, whose work ahead is still
// queued. Here each of the two waits after its first column, its work ahead queued, while a job of higher priority
// holds the only worker; once the worker is free, it takes every job of the nested drawing before any of the outer
// one's. Waits alone order the drawings, not their pace: on a busy machine, threads kept off their cores let the
// outer drawing, timed against the nested one, finish first.
TEST(ColumnEngineDrawingsAtOnceTest, TheDrawingOfHigherPriorityTakesTheWorkersThoughStartedSecond)
{
    constexpr auto Within = std::chrono::seconds(60);
    const auto awaitOrEnd = [&](auto& future, const char* what) {
        if (future.wait_for(Within) != std::future_status::ready) {
            ADD_FAILURE() << what;
            std::_Exit(1);
        }
    };
    SetRenderWorkerCount(1);
    ASSERT_EQ(JobScheduler::shared().useWorkers(1), 1);
    HeldJob holder(1'000, true);
    JobScheduler::shared().queue(holder, 1);
    ASSERT_TRUE(holder.awaitRun(Within));

    constexpr long Columns = 20;
    DrawingSurface outerSurface(Columns, 30, {Colour(), QImage(), {}});
    DrawingSurface nestedSurface(Columns, 30, {Colour(), QImage(), {}});
    ShadedJob outerJob(Columns, outerSurface.grid());
    ShadedJob nestedJob(Columns, nestedSurface.grid());
    std::mutex takenMutex;
    std::vector<std::string> taken; // whose pieces the worker placed after the holder: a name for each run of them
    bool noting = false;
    for (const auto& [job, name] : {std::pair{&outerJob, "outer"}, std::pair{&nestedJob, "nested"}}) {
        job->placing = [&, name = std::string(name)] {
            const std::lock_guard lock(takenMutex);
            if (noting && (taken.empty() || taken.back() != name)) {
                taken.push_back(name);
            }
        };
    }
    std::promise<void> outerWaits;
    std::promise<void> nestedWaits;
    std::promise<void> go;
    const std::shared_future<void> goFuture = go.get_future().share();
    const auto draw = [&](const ShadedJob& job, DrawingSurface& surface, std::promise<void>& waits, int priority) {
        return std::async(std::launch::async, [&, priority] {
            UniformRandomSequence random;
            return DrawColumns(job, surface, random,
                               [&](long column) {
                                   if (column == 0) {
                                       waits.set_value();
                                       goFuture.wait();
                                   }
                                   return true;
                               },
                               {priority});
        });
    };
    std::future<bool> outer = draw(outerJob, outerSurface, outerWaits, DrawingPriority::OutermostWindowDrawing);
    std::future<void> outerWaitsFuture = outerWaits.get_future();
    awaitOrEnd(outerWaitsFuture, "the outer drawing did not draw its first column on its calling thread");
    std::future<bool> nested = draw(nestedJob, nestedSurface, nestedWaits, DrawingPriority::OutermostWindowDrawing + 1);
    std::future<void> nestedWaitsFuture = nestedWaits.get_future();
    awaitOrEnd(nestedWaitsFuture, "the nested drawing did not draw its first column on its calling thread");

    // Taken once neither drawing has a job queued.
    HeldJob last(DrawingPriority::Poster - 1, false);
    JobScheduler::shared().queue(last, 1);
    {
        const std::lock_guard lock(takenMutex);
        noting = true;
    }
    holder.free();
    ASSERT_TRUE(last.awaitRun(Within)) << "the worker did not take every drawing's work ahead";
    {
        const std::lock_guard lock(takenMutex);
        noting = false;
        EXPECT_EQ(taken, (std::vector<std::string>{"nested", "outer"}));
    }
    go.set_value();
    awaitOrEnd(outer, "the outer drawing did not end");
    awaitOrEnd(nested, "the nested drawing did not end");
    EXPECT_TRUE(outer.get());
    EXPECT_TRUE(nested.get());
    JobScheduler::shared().cancel(holder);
    JobScheduler::shared().cancel(last);
    SetRenderWorkerCount(DefaultRenderWorkerCount());
    for (const DrawingSurface* surface : {&outerSurface, &nestedSurface}) {
        long wrong = 0;
        for (int x = 0; x < Columns; ++x) {
            for (int y = 0; y < surface->height(); ++y) {
                wrong += surface->pixel(x, y).argb() != ShadedJob::colour(x, 0).argb();
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Frames of an animation drawn from more threads than there are workers: some draw on their calling thread alone,
// the first ones share the workers; each ends with its own pixels and sequence, whoever writes it.
TEST(ColumnEngineDrawingsAtOnceTest, MoreDrawingsThanWorkersEachEndWithTheirOwnPixels)
{
    SetRenderWorkerCount(3);
    constexpr int Drawings = 6;
    const Plan plan{80, 2, {3}, 2000, 577, 5, 2, std::chrono::microseconds(30)};
    std::deque<DrawingSurface> surfaces; // each stays where it is
    for (int n = 0; n < Drawings; ++n) {
        surfaces.emplace_back(300 + n, 200, DrawingSurface::BasePicture{Colour(), QImage(), {}});
    }
    std::vector<UniformRandomSequence> randoms(Drawings);
    std::atomic<int> waiting{Drawings};
    std::vector<std::future<bool>> drawings;
    for (int n = 0; n < Drawings; ++n) {
        drawings.push_back(std::async(std::launch::async, [&, n] {
            const PatternJob job(plan, surfaces[std::size_t(n)].grid());
            --waiting;
            while (waiting > 0) {
                std::this_thread::yield();
            }
            return DrawColumns(
                job, surfaces[std::size_t(n)], randoms[std::size_t(n)], [](long) { return true; },
                {DrawingPriority::AnimationFrame, n % 2 == 0 ? ColumnWrites::OnCaller : ColumnWrites::OnWorkers});
        }));
    }
    for (int n = 0; n < Drawings; ++n) {
        SCOPED_TRACE(n);
        if (drawings[std::size_t(n)].wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            ADD_FAILURE() << "a drawing did not end";
            std::_Exit(1);
        }
        EXPECT_TRUE(drawings[std::size_t(n)].get());
        UniformRandomSequence after;
        after.skip(std::uint64_t(plan.columns) * plan.randomValues);
        EXPECT_EQ(randoms[std::size_t(n)], after);
        const DrawingSurface& surface = surfaces[std::size_t(n)];
        const std::vector<std::uint32_t> expected = PatternJob(plan, surface.grid()).expected();
        long wrong = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                wrong += surface.pixel(x, y).argb()
                    != expected[std::size_t(y) * std::size_t(surface.width()) + std::size_t(x)];
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    SetRenderWorkerCount(DefaultRenderWorkerCount());
}

// Where every worker is kept busy by a drawing of higher priority that does not end until the test says, a drawing
// that its calling thread writes is computed there too and ends; one that the workers must write ends at its stop,
// since every wait looks at it.
TEST(ColumnEngineDrawingsAtOnceTest, WithEveryWorkerTakenADrawingEndsOnItsCallingThreadOrAtItsStop)
{
    SetRenderWorkerCount(2);
    class Blocker final : public JobProvider {
    public:
        int priority() const override { return 1'000; }
        void executeJob() override
        {
            ++running;
            std::unique_lock lock(mutex);
            released.wait(lock, [this] { return free; });
        }
        std::atomic<int> running{0};
        std::mutex mutex;
        std::condition_variable released;
        bool free = false;
    } blocker;
    ASSERT_EQ(JobScheduler::shared().useWorkers(2), 2);
    JobScheduler::shared().queue(blocker, 2);
    while (blocker.running < 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const ColumnWrites writes : {ColumnWrites::OnCaller, ColumnWrites::OnWorkers}) {
        const bool onCaller = writes == ColumnWrites::OnCaller;
        SCOPED_TRACE(onCaller ? "written by the calling thread" : "written by the workers");
        DrawingSurface surface(3000, 3000, {Colour(), QImage(), {}});
        constexpr long Columns = 20;
        const ShadedJob job(Columns, surface.grid());
        std::atomic<bool> stop{false};
        UniformRandomSequence random;
        std::thread::id drawingThread;
        auto drawing = std::async(std::launch::async, [&] {
            drawingThread = std::this_thread::get_id();
            return DrawColumns(job, surface, random, [](long) { return true; },
                               {DrawingPriority::Poster, writes, &stop});
        });
        if (onCaller) {
            if (drawing.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
                ADD_FAILURE() << "the calling thread did not draw its columns itself";
                std::_Exit(1);
            }
            EXPECT_TRUE(drawing.get());
            UniformRandomSequence after;
            after.skip(Columns);
            EXPECT_EQ(random, after);
            EXPECT_EQ(surface.pixel(Columns - 1, surface.height() - 1).argb(),
                      ShadedJob::colour(Columns - 1, 0).argb());
            continue;
        }
        EXPECT_EQ(drawing.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
            << "the drawing ended with no worker to write it";
        stop = true;
        if (drawing.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the stop did not end the drawing";
            std::_Exit(1);
        }
        EXPECT_FALSE(drawing.get());
    }
    {
        const std::lock_guard lock(blocker.mutex);
        blocker.free = true;
    }
    blocker.released.notify_all();
    JobScheduler::shared().cancel(blocker);
    SetRenderWorkerCount(DefaultRenderWorkerCount());
}
}

namespace {
// Its columns' pieces each place `count` pixels scattered over the first Spread pixels of the surface, quickly, so
// that writing them, a pixel here and there, takes longer than placing them.
class ScatteredJob final : public ColumnJob {
public:
    static constexpr std::uint32_t Spread = std::uint32_t(1) << 23;

    ScatteredJob(long columns, int pieces, std::size_t count)
        : columns_(columns)
        , pieces_(pieces)
        , count_(count)
    {
    }

    long columnCount() const override { return columns_; }
    std::unique_ptr<Column> column(long index) const override
    {
        auto column = std::make_unique<Indexed>();
        column->index = index;
        return column;
    }
    bool sameInput(const Column&, const Column&) const override { return true; }
    void scan(Column& column) const override
    {
        column.pieces = pieces_;
        column.randomValues = 1;
        column.pixels = std::size_t(pieces_) * count_;
    }
    void place(const Column& base, int piece, PlacedPixels& out) const override
    {
        const long index = static_cast<const Indexed&>(base).index;
        out.pixels.resize(count_);
        for (std::size_t n = 0; n < count_; ++n) {
            out.pixels[n] = {pixelOf(index, piece, n), colourOf(index)};
        }
        out.bounds.include(0, 0);
        out.bounds.include(int(Spread - 1) % Width, int(Spread - 1) / Width);
    }

    std::vector<std::uint32_t> expected() const
    {
        std::vector<std::uint32_t> pixels(std::size_t(Width) * Height, Colour().argb());
        for (long k = 0; k < columns_; ++k) {
            for (int piece = 0; piece < pieces_; ++piece) {
                for (std::size_t n = 0; n < count_; ++n) {
                    pixels[pixelOf(k, piece, n)] = colourOf(k);
                }
            }
        }
        return pixels;
    }

    static constexpr int Width = 1 << 19;
    static constexpr int Height = 32;

private:
    struct Indexed : Column {
        long index = 0;
    };

    static std::uint32_t pixelOf(long column, int piece, std::size_t n)
    {
        return (std::uint32_t(n + std::size_t(column) * 7 + std::size_t(piece) * 3) * 2654435761u) & (Spread - 1);
    }
    static std::uint32_t colourOf(long column) { return Colour::fromArgb(std::uint32_t(column + 1)).argb(); }

    long columns_;
    int pieces_;
    std::size_t count_;
};

// A poster's writers that fall behind its placing, as on a busy machine where the system keeps a writer off its core,
// hold the placing up: the pixels placed and not yet written stay within the memory the engine lets ahead, however
// late the writing. Here every pixel lies in the first of two blocks of rows, so one worker writes all that the
// others place.
TEST(ColumnEngineMemoryTest, APostersPixelsPlacedAndNotYetWrittenStayWithinTheMemoryAhead)
{
    SetRenderWorkerCount(DefaultRenderWorkerCount());
    if (RenderWorkerCount() < 4) {
        GTEST_SKIP() << "too few workers for the placing to outrun one writer";
    }
    constexpr int Width = ScatteredJob::Width;
    constexpr int Height = ScatteredJob::Height;
    static_assert(std::int64_t(Width) * Height >= RowBlockWritesFrom, "a surface that the workers write");
    static_assert(ScatteredJob::Spread <= Width * (Height / 2), "every pixel in the first block");
    ASSERT_EQ(RowBlockCount(Height, RenderWorkerCount()), 2);
    constexpr long Columns = 200;
    constexpr int Pieces = 16;
    constexpr std::size_t Count = 25'000;
    const ScatteredJob job(Columns, Pieces, Count);
    DrawingSurface surface(Width, Height, {Colour(), QImage(), {}});
    UniformRandomSequence random;
    restartMostLargeHeld();
    const std::size_t before = largeHeld;
    auto drawing = std::async(std::launch::async, [&] {
        return DrawColumns(job, surface, random, [](long) { return true; },
                           {DrawingPriority::Poster, ColumnWrites::OnWorkers});
    });
    if (drawing.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "the drawing did not end";
        std::_Exit(1);
    }
    EXPECT_TRUE(drawing.get());
    // The memory ahead and one column besides, and each worker's copy of a piece while it sorts it by block; the
    // copies grow as vectors do, to twice what they hold at most.
    const std::size_t bound
        = sizeof(PlacedPixel) * (PixelsAhead + Pieces * Count + 2 * std::size_t(RenderWorkerCount()) * Count);
    EXPECT_LE(mostLargeHeld - before, bound) << "of " << Columns * Pieces * Count * sizeof(PlacedPixel)
                                             << " bytes placed in all";
    SetRenderWorkerCount(DefaultRenderWorkerCount());
    const std::vector<std::uint32_t> expected = job.expected();
    long wrong = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            wrong += surface.pixel(x, y).argb() != expected[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The buffers of placed pixels go round between the threads that place and write them: a drawing allocates a buffer
// for each piece it holds placed at once, not for each piece it places. Each piece's buffer is a large block here, and
// a drawing places more than twice the pieces it may hold ahead (PixelsAhead, ColumnsAheadFor); the second drawing of
// each case finds the threads' own buffers grown.
TEST(ColumnEngineMemoryTest, ADrawingAllocatesABufferForEachPieceHeldAtOnceNotForEachPiecePlaced)
{
    SetRenderWorkerCount(DefaultRenderWorkerCount());
    if (RenderWorkerCount() == 0) {
        GTEST_SKIP() << "one buffer for every piece without workers";
    }
    constexpr int Pieces = 4;
    struct Case {
        const char* name;
        int width;
        int height;
        ColumnWrites writes;
        int priority;
        long columns;
        std::size_t count; // 80 kB a piece and more
    };
    const Case cases[] = {
        {"the window's, written by its calling thread", 613, 445, ColumnWrites::OnCaller,
         DrawingPriority::OutermostWindowDrawing, 300, 10'000},
        {"a poster's, written by the workers", ScatteredJob::Width, ScatteredJob::Height, ColumnWrites::OnWorkers,
         DrawingPriority::Poster, 200, 50'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface surface(c.width, c.height, {Colour(), QImage(), {}});
        const PatternJob window({c.columns, Pieces, {}, c.count, 911, 7, 1}, surface.grid());
        const ScatteredJob poster(c.columns, Pieces, c.count);
        const ColumnJob& job = c.writes == ColumnWrites::OnCaller ? static_cast<const ColumnJob&>(window) : poster;
        const std::size_t pieces = std::size_t(c.columns) * Pieces;
        std::size_t allocated = 0;
        for (int drawing = 0; drawing < 2; ++drawing) {
            UniformRandomSequence random;
            const std::size_t before = largeAllocated;
            EXPECT_TRUE(DrawColumns(job, surface, random, [](long) { return true; }, {c.priority, c.writes}));
            allocated = largeAllocated - before;
        }
        EXPECT_LT(allocated, pieces / 2) << "large blocks for " << pieces << " pieces";
    }
}
}
