/*
 * Draws Julia previews for chosen values of c and checks the resulting pixels: shape, place,
 * scale, colours and independence from earlier drawing. Most tests get a finished image from one
 * helper and examine the pixels that are not black. Those that compare with the base picture or
 * draw several times hold the surface themselves. A flood fill measures how much of a set hangs
 * together.
 */
#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "fractal/JuliaPreview.h"
#include "support/PictureComparison.h"
#include "support/Pixels.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <vector>

namespace {
constexpr Colour White = Rgb(255, 255, 255);
// The pixel of z0 = 0: z0 = -2 lies at pixel 14 and a unit is 30 pixels, so 14 + 2 * 30 = 74.
constexpr QPoint Centre(74, 74);

// Makes a new surface for each call, so the image can serve as a reference free of earlier
// drawing.
QImage preview(const FractalParameters& parameters)
{
    DrawingSurface Pic2 = MakePreviewSurface();
    DrawJuliaPreview(Pic2, parameters);
    return Pic2.snapshot();
}

// Takes black as not drawn. The points come row by row, and the list is empty for a black image.
std::vector<QPoint> nonBlackPixels(const QImage& image)
{
    std::vector<QPoint> points;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (PixelOf(image, x, y) != Black) {
                points.emplace_back(x, y);
            }
        }
    }
    return points;
}

// The bounds test comes first so that no pixel outside the image is read. Outside counts as black,
// which lets callers ask about neighbours of edge pixels.
bool isNonBlack(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && PixelOf(image, x, y) != Black;
}

// The size of the 8-connected region of non-black pixels that holds start.
int regionSize(const QImage& image, QPoint start)
{
    std::vector<bool> seen(std::size_t(image.width() * image.height()), false);
    std::vector<QPoint> pending{start};
    // The start is counted without a look at its colour, so it must be inside the image and the
    // caller must know that it is not black; a black start would still count as 1.
    seen[std::size_t(start.y() * image.width() + start.x())] = true;
    int size = 0;
    while (!pending.empty()) {
        const QPoint point = pending.back();
        pending.pop_back();
        ++size;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = point.x() + dx;
                const int y = point.y() + dy;
                // Pixels are marked when they are pushed, not when they are popped; otherwise
                // several neighbours could push the same pixel and it would be counted more than
                // once. The bounds check in isNonBlack must come before the index into seen.
                if (isNonBlack(image, x, y) && !seen[std::size_t(y * image.width() + x)]) {
                    seen[std::size_t(y * image.width() + x)] = true;
                    pending.emplace_back(x, y);
                }
            }
        }
    }
    return size;
}

TEST(JuliaPreviewTest, OriginShowsOnlyIsolatedWhitePointsOnTheUnitCircle)
{
    // The unit disc converges to 0 and stays black; only starting points of modulus exactly 1 keep it.
    const QImage image = preview(FractalParameters{});
    const std::vector<QPoint> points = nonBlackPixels(image);
    // Without this the loop below would pass on an empty picture.
    ASSERT_FALSE(points.empty());
    for (const QPoint point : points) {
        SCOPED_TRACE(testing::Message() << "pixel (" << point.x() << ", " << point.y() << ")");
        EXPECT_EQ(PixelOf(image, point.x(), point.y()), White);
        const QPoint offset = point - Centre;
        // Whole-number arithmetic, so there is no rounding: an offset of (18, 24) fits, as 324 +
        // 576 = 900.
        EXPECT_EQ(offset.x() * offset.x() + offset.y() * offset.y(), 30 * 30);
        // Side neighbours cannot both lie on the circle: a step from x to x + 1 changes the
        // squared distance by 2x + 1, which is odd and so never 0.
        EXPECT_FALSE(isNonBlack(image, point.x() - 1, point.y()));
        EXPECT_FALSE(isNonBlack(image, point.x() + 1, point.y()));
        EXPECT_FALSE(isNonBlack(image, point.x(), point.y() - 1));
        EXPECT_FALSE(isNonBlack(image, point.x(), point.y() + 1));
    }
    // z0 = 1, -1, i and -i stay on the circle exactly.
    for (const QPoint onAxis : {QPoint(104, 74), QPoint(44, 74), QPoint(74, 44), QPoint(74, 104)}) {
        EXPECT_EQ(PixelOf(image, onAxis.x(), onAxis.y()), White) << onAxis.x() << ", " << onAxis.y();
    }
}

TEST(JuliaPreviewTest, NothingIsDrawnWhenEveryPointEscapes)
{
    DrawingSurface Pic2 = MakePreviewSurface();
    DrawJuliaPreview(Pic2, WithC(2.0, 0.0));
    // Compared with the surface's own base picture, so any changed pixel fails, whatever its
    // colour.
    EXPECT_TRUE(SamePicture(Pic2.snapshot(), Pic2.basePicture()));
}

TEST(JuliaPreviewTest, PresetOneIsAConnectedPinkishSetAroundTheCentre)
{
    const QImage image = preview(WithC(Presets[0].Cx, Presets[0].Cy));
    // Must hold before regionSize is called below, which does not check its start.
    ASSERT_TRUE(isNonBlack(image, Centre.x(), Centre.y()));

    const std::vector<QPoint> points = nonBlackPixels(image);
    long long redSum = 0;
    long long greenSum = 0;
    QRect bounds;
    for (const QPoint point : points) {
        const Colour colour = PixelOf(image, point.x(), point.y());
        // Red grows about twice as fast as green and blue, which share one formula.
        EXPECT_GE(colour.red(), colour.green()) << point.x() << ", " << point.y();
        EXPECT_EQ(colour.green(), colour.blue()) << point.x() << ", " << point.y();
        redSum += colour.red();
        greenSum += colour.green();
        // The first union is with a null rectangle, which Qt ignores, so bounds starts as the
        // first pixel and not at (0, 0).
        bounds |= QRect(point, QSize(1, 1));
    }
    EXPECT_GT(redSum, greenSum * 3 / 2);
    // A sizeable set, about centred on pixel (74, 74), nearly all in one piece.
    EXPECT_GT(points.size(), 1000u);
    // A Julia set of z² + c is symmetric about 0, so its bounds are centred there; 3 pixels allow
    // a tenth of a unit.
    EXPECT_NEAR(bounds.center().x(), Centre.x(), 3);
    EXPECT_NEAR(bounds.center().y(), Centre.y(), 3);
    EXPECT_GE(regionSize(image, Centre), int(points.size() * 95 / 100));
    // With white-pink edges and dark-red inner parts.
    const auto whitePink = std::count_if(
        points.begin(), points.end(), [&](QPoint point) { return PixelOf(image, point.x(), point.y()).green() > 200; });
    const auto darkRed = std::count_if(points.begin(), points.end(), [&](QPoint point) {
        const Colour colour = PixelOf(image, point.x(), point.y());
        return colour.red() < 128 && colour.green() < 64;
    });
    EXPECT_GT(whitePink, 0);
    EXPECT_GT(darkRed, 0);
}

TEST(JuliaPreviewTest, ThirtyPixelsPerUnitAndFourteenPixelsOffset)
{
    // c = -2 keeps only the real segment [-2, 2]: pixel row 74, from z0 = -2 at pixel 14 to z0 = 2 at pixel 134,
    // both of which stay on the circle and are white.
    const QImage image = preview(WithC(-2.0, 0.0));
    // Both ends are exact in doubles: (-2)² - 2 = 2, and 2² - 2 = 2 again.
    EXPECT_EQ(PixelOf(image, 14, 74), White);
    EXPECT_EQ(PixelOf(image, 134, 74), White);
    for (const QPoint point : nonBlackPixels(image)) {
        EXPECT_EQ(point.y(), 74) << point.x();
        EXPECT_GE(point.x(), 14);
        EXPECT_LE(point.x(), 134);
    }
}

TEST(JuliaPreviewTest, SamePictureTwiceAndNoTraceOfAnEarlierC)
{
    const FractalParameters presetOne = WithC(Presets[0].Cx, Presets[0].Cy);
    DrawingSurface Pic2 = MakePreviewSurface();
    DrawJuliaPreview(Pic2, presetOne);
    const QImage first = Pic2.snapshot();
    // Drawn over the first picture without a reset in between.
    DrawJuliaPreview(Pic2, presetOne);
    EXPECT_TRUE(SamePicture(Pic2.snapshot(), first));

    DrawJuliaPreview(Pic2, WithC(2.0, 0.0));
    // A c without a set must also remove the set drawn before it.
    EXPECT_TRUE(SamePicture(Pic2.snapshot(), Pic2.basePicture()));

    DrawJuliaPreview(Pic2, presetOne);
    DrawJuliaPreview(Pic2, WithC(Presets[1].Cx, Presets[1].Cy));
    EXPECT_TRUE(SamePicture(Pic2.snapshot(), preview(WithC(Presets[1].Cx, Presets[1].Cy))));
    // Shows that the two presets differ, without which the comparison above could not reveal
    // leftovers.
    EXPECT_FALSE(SamePicture(Pic2.snapshot(), first));
}
}
