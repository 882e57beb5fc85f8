#include "engine/SideDrawingCount.h"
#include "engine/ColumnDrawing.h"
#include "engine/DrawingPolicy.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

// The count of drawings beside the window that the engine's policy reads: once nearly as many threads draw them as
// there are workers, each draws alone on its calling thread. A scene nests its layers' drawings on one thread, which
// must count once, or a single renderer would draw its own scene alone.
namespace {
bool drawsAlone(const SideDrawingCount& count, int priority, int workers)
{
    return ChooseDrawingPath({workers, priority, ColumnWrites::OnCaller, 600, 400, count.atOnce()})
        == DrawingPath::Alone;
}

TEST(SideDrawingCountTest, DrawingsNestedOnOneThreadCountOnce)
{
    const SideDrawingCount scene(DrawingPriority::Poster);
    const SideDrawingCount layers(DrawingPriority::Poster);
    const SideDrawingCount columns(DrawingPriority::AnimationFrame);
    EXPECT_EQ(columns.atOnce(), 1);
    for (const int workers : {1, 2, 3, 15}) {
        SCOPED_TRACE(workers);
        EXPECT_FALSE(drawsAlone(columns, DrawingPriority::AnimationFrame, workers));
    }
}

TEST(SideDrawingCountTest, ThreadsBesideTheWindowCountAndTheWindowNever)
{
    constexpr int OtherThreads = 3;
    std::latch begun(OtherThreads);
    std::latch done(1);
    std::vector<std::thread> others;
    for (int n = 0; n < OtherThreads; ++n) {
        others.emplace_back([&] {
            const SideDrawingCount frame(DrawingPriority::AnimationFrame);
            begun.count_down();
            done.wait();
        });
    }
    begun.wait();
    {
        const SideDrawingCount fourth(DrawingPriority::Poster);
        EXPECT_TRUE(fourth.counted());
        EXPECT_EQ(fourth.atOnce(), 4);
        // Four threads at once: alone for up to five workers, not for six.
        EXPECT_TRUE(drawsAlone(fourth, DrawingPriority::Poster, 4));
        EXPECT_TRUE(drawsAlone(fourth, DrawingPriority::Poster, 5));
        EXPECT_FALSE(drawsAlone(fourth, DrawingPriority::Poster, 6));
        const SideDrawingCount window(DrawingPriority::OutermostWindowDrawing);
        EXPECT_FALSE(window.counted());
        EXPECT_EQ(window.atOnce(), 0);
        EXPECT_FALSE(drawsAlone(window, DrawingPriority::OutermostWindowDrawing, 1));
    }
    done.count_down();
    for (std::thread& other : others) {
        other.join();
    }
    // One thread alone keeps the workers.
    const SideDrawingCount afterwards(DrawingPriority::Poster);
    EXPECT_EQ(afterwards.atOnce(), 1);
    EXPECT_FALSE(drawsAlone(afterwards, DrawingPriority::Poster, 1));
}
}
