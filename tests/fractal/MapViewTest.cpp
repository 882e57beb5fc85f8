#include "fractal/MandelbrotMap.h"
#include "fractal/MapView.h"
#include "surface/BasePictures.h"

#include <QImage>

#include <gtest/gtest.h>

// The map's view: the whole map maps as MapToParameter does, zooms keep the point under the pointer and stay
// inside the whole map, and a zoomed map is the map's own picture of that part of the plane.
TEST(MapViewTest, TheWholeViewMapsAsMapToParameterExactly)
{
    const MapView whole;
    ASSERT_TRUE(whole.isWhole());
    for (int py = 0; py < MapSize; ++py) {
        for (int px = 0; px < MapSize; ++px) {
            for (const double offset : {0.0, 0.25, 0.5}) {
                const ParameterPoint viewed = whole.toParameter(px + offset, py + offset, MapSize);
                const ParameterPoint mapped = MapToParameter(px + offset, py + offset, MapSize, MapSize);
                ASSERT_EQ(viewed.Cx, mapped.Cx);
                ASSERT_EQ(viewed.Cy, mapped.Cy);
                ASSERT_EQ(whole.toMap(mapped, MapSize), ParameterToMap(mapped, MapSize, MapSize));
            }
        }
    }
}

TEST(MapViewTest, AZoomKeepsThePointUnderThePointerAndStaysInsideTheWholeMap)
{
    struct Case {
        const char* name;
        double x;
        double y;
        double factor;
        bool pointKept; // false where the whole map's edge moves it
    };
    const Case cases[] = {
        {"in at the middle", 74.5, 74.5, 2.0, true},
        {"in near a corner", 10.0, 140.0, 1.5, true},
        {"in at the top-left pixel", 0.0, 0.0, 8.0, true},
        {"deep in", 100.0, 60.0, 1e6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MapView zoomed = MapView{}.zoomedAround(c.x, c.y, MapSize, c.factor);
        EXPECT_FALSE(zoomed.isWhole());
        EXPECT_DOUBLE_EQ(zoomed.zoom(), c.factor);
        const ParameterPoint before = MapView{}.toParameter(c.x, c.y, MapSize);
        const ParameterPoint after = zoomed.toParameter(c.x, c.y, MapSize);
        EXPECT_NEAR(after.Cx, before.Cx, 1e-12);
        EXPECT_NEAR(after.Cy, before.Cy, 1e-12);
        EXPECT_GE(zoomed.left, MapView::WholeLeft);
        EXPECT_LE(zoomed.top, MapView::WholeTop);
        EXPECT_GT(zoomed.maxIterations(), MapView{}.maxIterations());
    }

    // Out again by as much, or more, is the whole map exactly; never wider, never deeper than the doubles allow.
    const MapView in = MapView{}.zoomedAround(30.0, 40.0, MapSize, 1.5).zoomedAround(90.0, 20.0, MapSize, 1.5);
    EXPECT_TRUE(in.zoomedAround(5.0, 5.0, MapSize, 1.0 / 2.25).isWhole());
    EXPECT_TRUE(in.zoomedAround(5.0, 5.0, MapSize, 1.0 / 100.0).isWhole());
    EXPECT_EQ(MapView{}.zoomedAround(5.0, 5.0, MapSize, 1e30).span, MapView::MinSpan);

    // A pan moves what was under the pointer with it, and stops at the whole map's edge.
    const MapView middle = MapView{}.zoomedAround(74.5, 74.5, MapSize, 4.0);
    const MapView moved = middle.panned(10.0, -6.0, MapSize);
    const ParameterPoint held = middle.toParameter(50.0, 50.0, MapSize);
    const ParameterPoint now = moved.toParameter(60.0, 44.0, MapSize);
    EXPECT_NEAR(now.Cx, held.Cx, 1e-12);
    EXPECT_NEAR(now.Cy, held.Cy, 1e-12);
    const MapView pushed = middle.panned(1e4, 1e4, MapSize);
    EXPECT_EQ(pushed.left, MapView::WholeLeft);
    EXPECT_EQ(pushed.top, MapView::WholeTop);
    EXPECT_TRUE(MapView{}.panned(20.0, 20.0, MapSize).isWhole());
}

// The top-left quarter of the whole map at twice the size is the same plane, pixel for pixel, as the map zoomed by
// two into that quarter: the zoomed map has the map's colours, and its shortcuts inside the set change nothing but
// points that linger past the whole map's escape count.
TEST(MapViewTest, AZoomedMapIsTheMapsOwnPictureOfThatPart)
{
    const MapView quarter{MapView::WholeLeft, MapView::WholeTop, MapView::WholeSpan / 2.0};
    const QImage zoomed = RenderMandelbrotMap(MapSize, 1, quarter);
    const QImage whole = RenderMandelbrotMap(2 * MapSize, 1);
    ASSERT_EQ(zoomed.size(), QSize(MapSize, MapSize));
    int differing = 0;
    int inSet = 0;
    for (int py = 0; py < MapSize; ++py) {
        for (int px = 0; px < MapSize; ++px) {
            differing += zoomed.pixel(px, py) != whole.pixel(px, py);
            inSet += zoomed.pixel(px, py) == qRgb(255, 0, 0);
        }
    }
    EXPECT_LE(differing, 5);
    // The quarter holds the upper left of the set, much of it inside the cardioid and the disc the shortcuts take.
    EXPECT_GT(inSet, 1000);
}
