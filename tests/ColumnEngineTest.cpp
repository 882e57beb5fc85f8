#include "fractal/ColumnEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

// The engine on a job of its own, apart from any landscape: every pixel ends with the colour of its last writer in
// drawing order, the sequence goes on past every column's values, and no column is left behind, whoever writes.
namespace {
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
        const std::size_t total = std::size_t(grid_.width()) * std::size_t(grid_.height());
        for (std::size_t n = 0; n < plan_.count; ++n) {
            const std::size_t index = (std::size_t(column.index + piece) * plan_.stride + n * plan_.spacing) % total;
            out.place(grid_, float(index % std::size_t(grid_.width())), float(index / std::size_t(grid_.width())),
                      Colour::fromArgb(std::uint32_t(column.index + 1)));
        }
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
         {200, 3, {5, 6, 199}, 3000, 911, 7, 4},
         ColumnWrites::OnCaller},
        {"a poster, written by the workers",
         3000,
         3000,
         {40, 4, {0, 17}, 400'000, 1'000'003, 13, 1},
         ColumnWrites::OnWorkers},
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
        auto drawing = std::async(std::launch::async, [&] {
            return DrawColumns(job, surface, random,
                               [&](long column) {
                                   EXPECT_GT(column, lastReported);
                                   lastReported = column;
                                   return true;
                               },
                               {DrawingPriority::OutermostWindowDrawing, c.writes});
        });
        if (drawing.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            ADD_FAILURE() << "the drawing did not end";
            std::_Exit(1);
        }
        EXPECT_TRUE(drawing.get());
        EXPECT_EQ(lastReported, c.plan.columns - 1);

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

// No workers (a single core), two, and one per core.
INSTANTIATE_TEST_SUITE_P(Workers, ColumnEngineTest, testing::Values(0, 2, -1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param < 0 ? std::string("OnePerCore") : std::to_string(info.param);
                         });
}
