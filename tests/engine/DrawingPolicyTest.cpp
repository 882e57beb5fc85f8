/*
 * Checks the policy's plain functions by tables: a row holds inputs and the expected answer, and a
 * loop passes it to the function under a trace that tells which row failed. No drawing runs and no
 * clock is read, since worker counts, surfaces and times go in as plain values. The pace of a
 * drawing is the one part with state between calls, so a helper plays a whole drawing to it column
 * by column. Rows mostly sit in pairs around a limit, so moving a limit in the engine means moving
 * both neighbours here.
 */
#include "engine/DrawingPolicy.h"

#include <gtest/gtest.h>

#include <chrono>

// The engine's choice of how a drawing runs, at each of its thresholds and on both sides of it.
namespace {
using namespace std::chrono_literals;

// Priorities compare as numbers with this one as the boundary: Window + 1 is still treated as the
// window, Window - 1 already as a drawing beside it.
constexpr int Window = DrawingPriority::OutermostWindowDrawing;
constexpr int Poster = DrawingPriority::Poster;
// Only rows with OnWorkers reach WorkersWrite or RangesOnLayers; with OnCaller even 8000 x 4000
// stays WorkersAheadByPace.
constexpr auto OnCaller = ColumnWrites::OnCaller;
constexpr auto OnWorkers = ColumnWrites::OnWorkers;

// The rows also fix which rule wins. Having no workers gives Alone whatever else holds; the
// window's priority then gives WorkersAhead, even with OnWorkers; crowding comes next and beats
// the surface, so 8000 x 4000 with 4 drawings for 4 workers is Alone. From three drawings on, the
// rows fit a limit of four fifths of the workers: 12 for 15 is Alone and 11 is not, 4 for 5 is and
// 4 for 6 is not.
TEST(DrawingPolicyTest, ThePathOfADrawingFollowsItsWorkersPriorityWritesSurfaceAndTheDrawingsBesideTheWindow)
{
    struct Case {
        const char* name;
        // Filled by position: workers, priority, who writes, width, height, drawings at once
        // beside the window. The last includes the drawing itself, so a lone poster has 1 and a
        // lone window 0.
        DrawingPolicyInputs inputs;
        DrawingPath path;
    };
    // 4000 x 2000 is the smallest surface of the workers' writes by blocks of rows; 3999 x 2000 one column of pixels
    // short of it. 1200 x 1000 is the largest of the runs drawn onto layers, 1201 x 1000 one column past it, and 1000 x 200 the
    // smallest, 999 x 200 one column short of it.
    const Case cases[] = {
        {"no workers, the window", {0, Window, OnCaller, 600, 400, 0}, DrawingPath::Alone},
        {"no workers, a poster", {0, Poster, OnWorkers, 4000, 2000, 1}, DrawingPath::Alone},
        {"one worker, the window", {1, Window, OnCaller, 600, 400, 0}, DrawingPath::WorkersAhead},
        {"one worker, a poster", {1, Poster, OnCaller, 600, 400, 1}, DrawingPath::WorkersAheadByPace},
        {"a window drawing nested in a yield", {15, Window + 1, OnCaller, 600, 400, 0}, DrawingPath::WorkersAhead},
        {"a frame, just below the window", {15, Window - 1, OnCaller, 600, 400, 1}, DrawingPath::WorkersAheadByPace},
        {"an animation's frame", {15, DrawingPriority::AnimationFrame, OnCaller, 600, 400, 1},
         DrawingPath::WorkersAheadByPace},
        {"two drawings beside the window for two workers", {2, Poster, OnCaller, 600, 400, 2},
         DrawingPath::WorkersAheadByPace},
        {"three for three workers", {3, Poster, OnCaller, 600, 400, 3}, DrawingPath::Alone},
        {"four for five workers", {5, Poster, OnCaller, 600, 400, 4}, DrawingPath::Alone},
        {"four for six workers", {6, Poster, OnCaller, 600, 400, 4}, DrawingPath::WorkersAheadByPace},
        {"twelve for fifteen workers", {15, Poster, OnCaller, 600, 400, 12}, DrawingPath::Alone},
        {"eleven for fifteen workers", {15, Poster, OnCaller, 600, 400, 11}, DrawingPath::WorkersAheadByPace},
        {"the window among fifteen drawings beside it", {15, Window, OnCaller, 600, 400, 15},
         DrawingPath::WorkersAhead},
        {"a poster's writes on the smallest surface for them", {15, Poster, OnWorkers, 4000, 2000, 1},
         DrawingPath::WorkersWrite},
        {"a poster's writes just below it", {15, Poster, OnWorkers, 3999, 2000, 1}, DrawingPath::WorkersAheadByPace},
        {"a scene's writes at the window's size", {15, Poster, OnWorkers, 613, 445, 1}, DrawingPath::RangesOnLayers},
        {"at twice it", {15, Poster, OnWorkers, 1226, 890, 1}, DrawingPath::RangesOnLayers},
        {"on the largest surface of layers", {15, Poster, OnWorkers, 1200, 1000, 1}, DrawingPath::RangesOnLayers},
        {"just past it", {15, Poster, OnWorkers, 1201, 1000, 1}, DrawingPath::WorkersAheadByPace},
        {"a scene's writes on two workers", {2, Poster, OnWorkers, 613, 445, 1}, DrawingPath::RangesOnLayers},
        {"the smallest surface of layers", {15, Poster, OnWorkers, 1000, 200, 1}, DrawingPath::RangesOnLayers},
        {"a preview, just below it", {15, Poster, OnWorkers, 999, 200, 1}, DrawingPath::WorkersAheadByPace},
        {"a scene begun beside another drawing", {15, Poster, OnWorkers, 613, 445, 2}, DrawingPath::WorkersAheadByPace},
        {"a gallery's scene, at the window's priority", {15, Window, OnWorkers, 613, 445, 0}, DrawingPath::WorkersAhead},
        {"a journey's frame begun alone", {15, DrawingPriority::AnimationFrame, OnWorkers, 613, 445, 1},
         DrawingPath::RangesOnLayers},
        {"a scene's writes among as many drawings as workers", {4, Poster, OnWorkers, 613, 445, 4},
         DrawingPath::Alone},
        {"a poster written by its caller on a large surface", {15, Poster, OnCaller, 8000, 4000, 1},
         DrawingPath::WorkersAheadByPace},
        {"a poster's writes among as many drawings as workers", {4, Poster, OnWorkers, 8000, 4000, 4},
         DrawingPath::Alone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An expectation rather than an assertion, so one wrong row does not hide those after it.
        EXPECT_EQ(ChooseDrawingPath(c.inputs), c.path);
    }
}

// The rows fit the least of the workers, height / 16 rounded down and 64, raised to 1 where a
// surface has fewer than 16 rows: 31 rows give 1 block, 32 give 2.
TEST(DrawingPolicyTest, RowBlocksAreOneAWorkerNoneThinnerThanSixteenRowsAndAtMostSixtyFour)
{
    struct Case {
        int height;
        int workers;
        int blocks;
    };
    // At 4000 rows the height would allow 250 blocks, so the first line tests the workers and the
    // cap; the second keeps 15 workers, so there the height decides.
    const Case cases[] = {
        {4000, 1, 1}, {4000, 15, 15}, {4000, 64, 64}, {4000, 65, 64}, {4000, 200, 64},
        {15, 15, 1},  {16, 15, 1},    {31, 15, 1},    {32, 15, 2},    {160, 15, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " rows, " << c.workers << " workers");
        EXPECT_EQ(RowBlockCount(c.height, c.workers), c.blocks);
    }
}

// One layer is the least, even for 0 threads or where a single layer exceeds the limit, as at 5121
// x 4096.
TEST(DrawingPolicyTest, ALayerForEachThreadWithinEightyMebibytes)
{
    struct Case {
        int width;
        int height;
        int threads;
        int layers;
    };
    // A layer of 1226 x 890 takes 4364560 bytes, 19 of them 82926640 (79.1 MiB), 20 of them 87291200 (83.2 MiB);
    // one of 5120 x 4096 takes the whole 80 MiB.
    const Case cases[] = {
        {613, 445, 16, 16}, {613, 445, 3, 3},     {613, 445, 1, 1},     {613, 445, 0, 1},
        {1226, 890, 16, 16}, {1226, 890, 64, 19}, {5120, 4096, 16, 1}, {5121, 4096, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.threads << " threads");
        EXPECT_EQ(RangeLayerCount(c.width, c.height, c.threads), c.layers);
    }
}

// A drawing that begins alone: its first column takes `first` of processor time, every later one `each`. The index of
// the column before which it hands the rest to the workers, or the column count where it never does.
long HandOverIndex(long columns, std::chrono::nanoseconds first, std::chrono::nanoseconds each)
{
    // A start other than zero shows that elapsed time is measured from it: a full second taken as
    // elapsed would dwarf the two milliseconds.
    const std::chrono::nanoseconds start = 1s;
    // One object serves the whole drawing and is asked in column order. It has to remember when
    // the first column ended, as a later call brings only an index and a time.
    PaceOfColumns pace(columns, start);
    for (long index = 0; index < columns; ++index) {
        // Index 1 falls at start + first, index 2 at start + first + each. The formula would put
        // index 0 at start + first - each, hence its own case.
        const std::chrono::nanoseconds now = index == 0 ? start : start + first + (index - 1) * each;
        if (pace.handsOverBefore(index, now)) {
            return index;
        }
    }
    // No question is asked after the last column, so for a single column the answer 1 means that
    // it never handed over.
    return columns;
}

TEST(DrawingPolicyTest, ADrawingBegunAloneHandsOverOnceTheRestAtItsPaceWouldTakeTwoMilliseconds)
{
    struct Case {
        const char* name;
        long columns;
        // Judged by its own length before index 1, not as a pace: 100 us times the 500 columns
        // left would be 50 ms, yet that row does not hand over there.
        std::chrono::nanoseconds first;
        // From index 2 on the rest counts, not the time spent: after 1999 us and 4008 ns more than
        // two milliseconds have gone, and the drawing still stays alone.
        std::chrono::nanoseconds each;
        long handOver;
    };
    // Before the third of 501 columns, 499 are left: at the second's pace of 4008 ns they take 1999992 ns, at 4009 ns
    // 2000491 ns; of 502, 500 at 4000 ns take 2 ms.
    const Case cases[] = {
        {"a first column of two milliseconds", 501, 2000us, 0ns, 1},
        {"a first column just short of them, then nothing", 501, 1999us, 0ns, 501},
        {"columns just too quick for the workers", 501, 100us, 4008ns, 501},
        {"columns just slow enough for them", 501, 100us, 4009ns, 2},
        {"a rest of exactly two milliseconds", 502, 100us, 4000ns, 2},
        {"a slow first column does not make the others look slow", 501, 1999us, 4008ns, 501},
        {"a single column, however long", 1, 5000us, 5000us, 1},
        {"a few cheap columns never hand over", 10, 100us, 100us, 10},
        {"a few costly ones, after the second", 10, 100us, 1000us, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandOverIndex(c.columns, c.first, c.each), c.handOver);
    }
}

TEST(DrawingPolicyTest, TheWorkersRunAheadByColumnsAndPixelsWithinBounds)
{
    struct ColumnsCase {
        int workers;
        int columns;
    };
    // Two columns a worker, but no fewer than four, which also holds for 0 workers.
    for (const ColumnsCase c : {ColumnsCase{0, 4}, ColumnsCase{1, 4}, ColumnsCase{2, 4}, ColumnsCase{3, 6},
                                ColumnsCase{15, 30}}) {
        SCOPED_TRACE(c.workers);
        EXPECT_EQ(ColumnsAheadFor(c.workers), c.columns);
    }
    constexpr std::size_t EightMebipixels = std::size_t(8) << 20;
    // The two arguments are judged by their sum, and the bound itself still passes.
    EXPECT_TRUE(PlacesAhead(0, EightMebipixels));
    // Having nothing ahead earns no exception: one pixel over the bound is refused even from 0.
    EXPECT_FALSE(PlacesAhead(0, EightMebipixels + 1));
    EXPECT_TRUE(PlacesAhead(EightMebipixels - 100, 100));
    EXPECT_FALSE(PlacesAhead(EightMebipixels - 100, 101));
}

TEST(DrawingPolicyTest, PiecesGrowWithTheScaleFromFourOn)
{
    struct Case {
        int scale;
        std::int64_t steps;
    };
    // Growth goes by steps, not with each unit of scale: 4 gives 4096, and 5 stays there instead
    // of reaching 5120. Scales below 4 share the floor of 2048.
    for (const Case c : {Case{1, 2048}, Case{2, 2048}, Case{3, 2048}, Case{4, 4096}, Case{5, 4096}, Case{8, 8192},
                         Case{16, 16384}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(PieceStepsAt(c.scale), c.steps);
    }
}
}
