/*
 * Points drawn with SetPoint on a small surface, and on the map and scene surfaces, are checked by
 * reading single pixels back or by comparing a snapshot with the base picture. Beside the pixels a
 * surface keeps a record of the area changed, which takeChangedArea hands over and empties, so the
 * order of draws and takes within a test matters. ResetSurface brings back the base picture and
 * counts as a change of the whole area. Each test makes the surfaces it draws on.
 */
#include "surface/BasePictures.h"
#include "surface/DrawingSurface.h"
#include "support/PictureComparison.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <QImage>

#include <limits>

namespace {
// The sides differ, so a swap of x and y shows: (6, 4) is the last pixel, while (4, 6) is off the
// area.
constexpr int Width = 7;
constexpr int Height = 5;
// The three colours differ in every channel, so one pixel tells whether it holds the base, a given
// colour or the foreground.
constexpr Colour Background = Rgb(10, 20, 30);
constexpr Colour Ink = Rgb(200, 100, 50);
constexpr Colour Foreground = Rgb(1, 2, 3);

// The base has a null image, so undrawn pixels are Background.
DrawingSurface makeSmallSurface()
{
    return DrawingSurface(Width, Height, {Background, QImage(), {}}, Foreground);
}

int countPixelsUnlike(const QImage& image, const QImage& reference)
{
    return int(PixelsUnlike(image, reference).size());
}

// A NaN compares false with everything, so a check for "below 0 or past the edge" lets it through;
// it needs cases of its own.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct OffAreaCase {
    const char* name;
    float x;
    float y;
};

// Points that fall on no pixel of the 7 x 5 area.
constexpr OffAreaCase OffAreaCases[] = {
    {"left of the area", -1.0f, 2.0f},
    {"half a pixel left", -0.5f, 2.0f},
    {"just left", -0.0001f, 2.0f},
    {"right of the area", Width + 1.0f, 2.0f},
    {"on the right edge", float(Width), 2.0f},
    {"above the area", 3.0f, -1.0f},
    {"half a pixel above", 3.0f, -0.5f},
    {"below the area", 3.0f, Height + 1.0f},
    {"on the bottom edge", 3.0f, float(Height)},
    {"NaN x", Nan, 2.0f},
    {"NaN y", 3.0f, Nan},
    {"+inf x", Inf, 2.0f},
    {"-inf x", -Inf, 2.0f},
    {"+inf y", 3.0f, Inf},
    {"-inf y", 3.0f, -Inf},
    {"far away", 1e30f, -1e30f},
};

TEST(DrawingSurfaceTest, PointsOffTheAreaDrawNothing)
{
    for (const OffAreaCase& point : OffAreaCases) {
        SCOPED_TRACE(point.name);
        DrawingSurface surface = makeSmallSurface();
        // A new surface counts as wholly changed. Unless that record is taken first, hasChanges
        // would be true whatever SetPoint did.
        surface.takeChangedArea();
        // Conversion to int drops the fraction, so -0.5 and -0.0001 would land in column 0 if the
        // sign were not looked at before it.
        SetPoint(surface, point.x, point.y, Ink);
        SetPoint(surface, point.x, point.y);
        EXPECT_TRUE(SamePicture(surface.snapshot(), surface.basePicture()));
        EXPECT_FALSE(surface.hasChanges());
        EXPECT_TRUE(surface.takeChangedArea().isEmpty());
    }
}

struct PixelCase {
    float x;
    float y;
    int pixelX;
    int pixelY;
};

// A point selects the pixel whose area contains it.
constexpr PixelCase PixelCases[] = {
    {0.0f, 0.0f, 0, 0},
    {-0.0f, -0.0f, 0, 0},
    {0.9999f, 0.5f, 0, 0},
    {2.0f, 3.0f, 2, 3},
    {2.5f, 3.5f, 2, 3},
    {2.9999f, 3.9999f, 2, 3},
    {3.0001f, 1.0f, 3, 1},
    {Width - 0.0001f, Height - 0.0001f, Width - 1, Height - 1},
    {Width - 0.5f, 0.25f, Width - 1, 0},
};

TEST(DrawingSurfaceTest, FractionalPointSelectsThePixelThatContainsIt)
{
    for (const PixelCase& point : PixelCases) {
        SCOPED_TRACE(testing::Message() << "(" << point.x << ", " << point.y << ")");
        DrawingSurface surface = makeSmallSurface();
        SetPoint(surface, point.x, point.y, Ink);
        EXPECT_EQ(surface.pixel(point.pixelX, point.pixelY), Ink);
        // Exactly one pixel differs, so no neighbour was touched either.
        EXPECT_EQ(countPixelsUnlike(surface.snapshot(), surface.basePicture()), 1);
    }
}

TEST(DrawingSurfaceTest, LastColourWinsWithoutBlending)
{
    DrawingSurface surface = makeSmallSurface();
    SetPoint(surface, 1.0f, 1.0f, Ink);
    // Both points lie in pixel (1, 1), since 1.5 falls inside it.
    SetPoint(surface, 1.5f, 1.5f, Rgb(0, 255, 0));
    EXPECT_EQ(surface.pixel(1, 1), Rgb(0, 255, 0));
}

TEST(DrawingSurfaceTest, PointWithoutColourUsesTheForeground)
{
    DrawingSurface surface = makeSmallSurface();
    SetPoint(surface, 4.2f, 1.7f);
    EXPECT_EQ(surface.pixel(4, 1), Foreground);

    DrawingSurface map = MakeMapSurface();
    SetPoint(map, 10.0f, 20.0f);
    EXPECT_EQ(map.pixel(10, 20), Rgb(255, 255, 0));
}

TEST(DrawingSurfaceTest, ResetShowsTheBasePictureAgain)
{
    DrawingSurface scene = MakeSceneSurface();
    const QImage pristine = scene.snapshot();
    ASSERT_EQ(pristine, scene.basePicture());
    for (int i = 0; i < 400; ++i) {
        SetPoint(scene, float(i * 37 % SceneWidth), float(i * 11 % SceneHeight), Ink);
        SetPoint(scene, float(i % SceneWidth) + 0.5f, float(i % SceneHeight) + 0.5f);
    }
    // The picture must really have been altered, or the comparison after the reset would prove
    // nothing.
    ASSERT_GT(countPixelsUnlike(scene.snapshot(), pristine), 300);

    ResetSurface(scene);
    EXPECT_TRUE(SamePicture(scene.snapshot(), pristine));
    EXPECT_EQ(scene.basePicture(), pristine);
}

TEST(DrawingSurfaceTest, ChangedAreaCoversDrawnPointsAndIsEmptyOnceTaken)
{
    DrawingSurface surface = makeSmallSurface();
    EXPECT_EQ(surface.takeChangedArea(), QRect(0, 0, Width, Height)); // a new surface is all new
    EXPECT_TRUE(surface.takeChangedArea().isEmpty());

    SetPoint(surface, 1.5f, 3.2f, Ink);
    SetPoint(surface, 5.0f, 1.0f, Ink);
    SetPoint(surface, -3.0f, 100.0f, Ink); // off the area: no part of the record
    EXPECT_TRUE(surface.hasChanges());
    // The points fall in pixels (1, 3) and (5, 1), so the smallest rectangle over both runs from
    // (1, 1) to (5, 3), both corners included.
    EXPECT_EQ(surface.takeChangedArea(), QRect(QPoint(1, 1), QPoint(5, 3)));
    EXPECT_FALSE(surface.hasChanges());
    EXPECT_TRUE(surface.takeChangedArea().isEmpty());

    // The record starts afresh after a take: the earlier points no longer widen it.
    SetPoint(surface, 6.0f, 4.0f, Ink);
    EXPECT_EQ(surface.takeChangedArea(), QRect(6, 4, 1, 1));

    ResetSurface(surface);
    EXPECT_EQ(surface.takeChangedArea(), QRect(0, 0, Width, Height));
}

TEST(DrawingSurfaceTest, SnapshotIsNotChangedByLaterDrawing)
{
    DrawingSurface surface = makeSmallSurface();
    SetPoint(surface, 2.0f, 2.0f, Ink);
    const QImage before = surface.snapshot();
    const QImage live = surface.view();

    SetPoint(surface, 3.0f, 2.0f, Ink);
    // The reset wipes the ink at (2, 2), which the snapshot must still show and the view must not.
    ResetSurface(surface);
    SetPoint(surface, 0.0f, 0.0f, Ink);

    EXPECT_EQ(PixelOf(before, 2, 2), Ink);
    EXPECT_EQ(PixelOf(before, 3, 2), Background);
    EXPECT_EQ(PixelOf(before, 0, 0), Background);
    // The view shares the pixels, so it shows the later drawing.
    EXPECT_EQ(PixelOf(live, 0, 0), Ink);
    EXPECT_EQ(PixelOf(live, 2, 2), Background);
}
}
