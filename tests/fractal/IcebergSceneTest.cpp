#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "fractal/IcebergLayer.h"
#include "fractal/IcebergScene.h"
#include "fractal/SceneFormulas.h"
#include "fractal/SeaLayer.h"
#include "fractal/StarLayer.h"
#include "surface/UniformRandom.h"
#include "support/PictureComparison.h"
#include "support/Pixels.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

#include <cmath>
#include <map>
#include <vector>

namespace {
constexpr Colour White = Rgb(255, 255, 255);
constexpr int StarRows = 220;

class IcebergSceneTest : public testing::Test {
protected:
    void SetUp() override { RestartUniformRandom(); }
};

TEST_F(IcebergSceneTest, WithoutASetOnlyStarsAndSeaAreDrawn)
{
    DrawingSurface Picture1 = MakeSceneSurface();
    DrawIcebergScene(Picture1, WithC(2.0, 0.0), WindowContext());
    const QImage image = Picture1.snapshot();
    const QImage base = Picture1.basePicture();

    int starPixels = 0;
    for (const QPoint point : PixelsUnlike(image, base)) {
        const Colour colour = PixelOf(image, point.x(), point.y());
        SCOPED_TRACE(testing::Message() << "pixel (" << point.x() << ", " << point.y() << ")");
        if (colour == White) {
            EXPECT_LT(point.y(), StarRows);
            ++starPixels;
        } else {
            // Ice has red from 80 up and its reflection from 1 up; the sea has none.
            EXPECT_EQ(colour.red(), 0);
            EXPECT_GE(point.y(), int(SeaTop));
        }
    }
    // 150 stars, fewer where they fall beyond x = 613 or on one another.
    EXPECT_LE(starPixels, StarCount);
    EXPECT_GT(starPixels, 100);
}

TEST_F(IcebergSceneTest, StarsLieInTheTopRowsAndOnTheSky)
{
    DrawingSurface Picture1 = MakeSceneSurface();
    DrawStars(Picture1, ProcessUniformRandom(), 1);
    const std::vector<QPoint> stars = PixelsUnlike(Picture1.snapshot(), Picture1.basePicture());
    EXPECT_GT(stars.size(), 100u);
    EXPECT_LE(stars.size(), std::size_t(StarCount));
    int left = 0;
    for (const QPoint point : stars) {
        EXPECT_EQ(Picture1.pixel(point.x(), point.y()), White);
        EXPECT_LT(point.y(), StarRows);
        left += point.x() < SceneWidth / 2 ? 1 : 0;
    }
    // Spread over the whole width, not gathered in a corner.
    EXPECT_GT(left, int(stars.size()) / 4);
    EXPECT_LT(left, int(stars.size()) * 3 / 4);
}

// At a scale K the window's 150 stars, from the same random values, each a dot of about K × K pixels: reduced to
// 1× by averaging K × K blocks, its light lies on or next to the 1× star's pixel and adds up to one pixel's white.
TEST_F(IcebergSceneTest, StarsAtAScaleAreTheWindowsStarsAsRoundDots)
{
    UniformRandomSequence windowSequence;
    DrawingSurface window = MakeBlackScene();
    DrawStars(window, windowSequence, 1);
    const std::vector<QPoint> windowStars = PixelsUnlike(window.snapshot(), window.basePicture());
    ASSERT_GT(windowStars.size(), 100u);

    for (const int scale : {2, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        UniformRandomSequence sequence;
        DrawingSurface poster(SceneWidth * scale, SceneHeight * scale, {Black, QImage(), {}});
        DrawStars(poster, sequence, scale);
        EXPECT_EQ(sequence, windowSequence);

        double light = 0.0;
        int dotPixels = 0;
        int brightestOfADot = 0;
        for (int y = 0; y < poster.height(); ++y) {
            for (int x = 0; x < poster.width(); ++x) {
                const Colour colour = poster.pixel(x, y);
                if (colour == Black) {
                    continue;
                }
                ASSERT_TRUE(colour.red() == colour.green() && colour.green() == colour.blue());
                light += colour.red() / 255.0;
                ++dotPixels;
                brightestOfADot = std::max(brightestOfADot, colour.red());
                const QPoint block(x / scale, y / scale);
                const bool nearAStar = std::any_of(windowStars.begin(), windowStars.end(), [&](QPoint star) {
                    return std::abs(star.x() - block.x()) <= 1 && std::abs(star.y() - block.y()) <= 1;
                });
                ASSERT_TRUE(nearAStar) << "light at (" << x << ", " << y << ")";
            }
        }
        // Stars that overlap or reach beyond the edge take a little less.
        const double stars = light / (scale * scale);
        EXPECT_LE(stars, double(windowStars.size()) * 1.02);
        EXPECT_GE(stars, double(windowStars.size()) * 0.95);
        // A smooth edge: more pixels touched than the dots' area, and dots that are white in the middle.
        EXPECT_GT(dotPixels, int(light * 1.2));
        EXPECT_EQ(brightestOfADot, 255);
    }
}

TEST_F(IcebergSceneTest, SeaStaysBelowTheSkyBand)
{
    DrawingSurface Picture1 = MakeSceneSurface();
    DrawSea(Picture1, WindowContext());
    const QImage image = Picture1.snapshot();
    const QImage base = Picture1.basePicture();
    // Every sea point has y above 225; one between 225 and 226 lies on pixel row 225, the band's last.
    for (int y = 0; y < int(SeaTop); ++y) {
        for (int x = 0; x < SceneWidth; ++x) {
            ASSERT_EQ(image.pixel(x, y), base.pixel(x, y)) << "sea point at (" << x << ", " << y << ")";
        }
    }
    const std::vector<QPoint> sea = PixelsUnlike(image, base);
    // Most of the 613 x 219 pixels below the band, beginning right at the band.
    EXPECT_GT(sea.size(), std::size_t(SceneWidth * (SceneHeight - SkyBandRows) / 2));
    ASSERT_FALSE(sea.empty());
    EXPECT_LE(sea.front().y(), SkyBandRows);
    for (const QPoint point : sea) {
        const Colour colour = PixelOf(image, point.x(), point.y());
        ASSERT_EQ(colour.red(), 0) << point.x() << ", " << point.y();
        ASSERT_LE(colour.green(), 50) << point.x() << ", " << point.y();
        ASSERT_GE(colour.blue(), 40) << point.x() << ", " << point.y();
        ASSERT_LE(colour.blue(), 140) << point.x() << ", " << point.y();
    }
}

TEST_F(IcebergSceneTest, ScenesAfterARestartAreIdentical)
{
    const FractalParameters parameters = WithC(Presets[0].Cx, Presets[0].Cy);
    DrawingSurface first = MakeSceneSurface();
    DrawIcebergScene(first, parameters, WindowContext());

    RestartUniformRandom();
    DrawingSurface second = MakeSceneSurface();
    DrawIcebergScene(second, parameters, WindowContext());

    const QImage a = first.snapshot();
    const QImage b = second.snapshot();
    EXPECT_TRUE(SamePicture(b, a));
    EXPECT_GT(PixelsUnlike(a, first.basePicture()).size(), 50000u);

    // Without a restart the sequence goes on: new stars, new waves, a new reflection.
    DrawingSurface third = MakeSceneSurface();
    DrawIcebergScene(third, parameters, WindowContext());
    EXPECT_FALSE(SamePicture(third.snapshot(), a));
}

TEST_F(IcebergSceneTest, SecondSceneWithoutAResetIsDrawnOverTheFirst)
{
    DrawingSurface Picture1 = MakeSceneSurface();
    const FractalParameters noSet = WithC(2.0, 0.0);
    const auto countStars = [&] {
        int stars = 0;
        for (int y = 0; y < StarRows; ++y) {
            for (int x = 0; x < SceneWidth; ++x) {
                stars += Picture1.pixel(x, y) == White ? 1 : 0;
            }
        }
        return stars;
    };
    DrawIcebergScene(Picture1, noSet, WindowContext());
    const QImage firstScene = Picture1.snapshot();
    const int firstStars = countStars();
    DrawIcebergScene(Picture1, noSet, WindowContext());
    EXPECT_GT(countStars(), firstStars + 100);
    // The first scene's stars are still there.
    for (int y = 0; y < StarRows; ++y) {
        for (int x = 0; x < SceneWidth; ++x) {
            if (PixelOf(firstScene, x, y) == White) {
                EXPECT_EQ(Picture1.pixel(x, y), White) << x << ", " << y;
            }
        }
    }
}

// The top row of the ice of grid points with |z0|^2 below the bound, pixel column by pixel column: each column of
// about 68 units (i up to 67.8) rises 102 pixels above its waterline.
std::map<int, int> liftedDiscOutline(double squaredRadius)
{
    std::map<int, int> outline;
    for (const double X : GridValues(HighQualityStep, IcebergGridWidth)) {
        for (const double Y : GridValues(HighQualityStep, IcebergGridDepth)) {
            const double x0 = -2.0 + X / 30.0;
            const double y0 = 2.0 - Y / 30.0;
            if (x0 * x0 + y0 * y0 >= squaredRadius) {
                continue;
            }
            const int x = int(std::floor(5.0 * (0.87 * 1.5 * X - Y + 60.0) - 100.0));
            const int top = int(std::floor(1.5 * (0.7 * Y + 0.5 * X + 120.0 - 67.8)));
            const auto found = outline.find(x);
            if (found == outline.end() || top < found->second) {
                outline[x] = top;
            }
        }
    }
    return outline;
}

TEST_F(IcebergSceneTest, OriginGivesAFlatToppedIceTableShapedLikeTheProjectedDisc)
{
    DrawingSurface surface = MakeBlackScene();
    DrawIcebergLayer(surface, FractalParameters{}, WindowContext());
    const QImage image = surface.snapshot();
    const auto topOf = [&](int x) {
        int top = 0;
        while (top < image.height() && PixelOf(image, x, top) == Black) {
            ++top;
        }
        return top;
    };

    // Points well inside the disc converge to 0 and raise full columns; those nearer the rim may or may not.
    const std::map<int, int> inner = liftedDiscOutline(0.98);
    const std::map<int, int> outer = liftedDiscOutline(1.0);
    ASSERT_GT(inner.size(), 400u);

    for (const auto& [x, outerTop] : outer) {
        SCOPED_TRACE(testing::Message() << "pixel column " << x);
        EXPECT_GE(topOf(x), outerTop - 1);
    }
    int paleTops = 0;
    for (const auto& [x, innerTop] : inner) {
        SCOPED_TRACE(testing::Message() << "pixel column " << x);
        const int top = topOf(x);
        ASSERT_LT(top, image.height());
        EXPECT_LE(top, innerTop + 1);
        // The top of a full column is pale ice blue, about (201, 231, 255).
        const Colour colour = PixelOf(image, x, top);
        paleTops += colour.red() >= 195 && colour.green() >= 225 && colour.blue() == 255 ? 1 : 0;
    }
    EXPECT_GE(paleTops, int(inner.size()) * 98 / 100);
}
}
