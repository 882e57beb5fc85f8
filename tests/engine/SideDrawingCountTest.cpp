#include "engine/SideDrawingCount.h"
#include "engine/ColumnDrawing.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

// Which drawings the engine lets draw alone on their calling thread: those beside the window, once nearly as many
// threads draw them as there are workers. A scene nests its layers' drawings on one thread, which must count once,
// or a single renderer would draw its own scene alone.
namespace {
TEST(SideDrawingCountTest, DrawingsNestedOnOneThreadCountOnce)
{
    const SideDrawingCount scene(DrawingPriority::Poster);
    const SideDrawingCount layers(DrawingPriority::Poster);
    const SideDrawingCount columns(DrawingPriority::AnimationFrame);
    for (const int workers : {1, 2, 3, 15}) {
        SCOPED_TRACE(workers);
        EXPECT_FALSE(columns.drawsAlone(workers));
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
        // Four threads at once: alone for up to five workers, not for six.
        EXPECT_TRUE(fourth.drawsAlone(4));
        EXPECT_TRUE(fourth.drawsAlone(5));
        EXPECT_FALSE(fourth.drawsAlone(6));
        const SideDrawingCount window(DrawingPriority::OutermostWindowDrawing);
        EXPECT_FALSE(window.counted());
        EXPECT_FALSE(window.drawsAlone(1));
    }
    done.count_down();
    for (std::thread& other : others) {
        other.join();
    }
    // One thread alone keeps the workers.
    const SideDrawingCount afterwards(DrawingPriority::Poster);
    EXPECT_FALSE(afterwards.drawsAlone(1));
}
}
