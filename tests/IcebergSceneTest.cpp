#include "BasePictures.h"
#include "FractalParameters.h"
#include "IcebergLayer.h"
#include "IcebergScene.h"
#include "SeaLayer.h"
#include "StarLayer.h"
#include "UniformRandom.h"
#include "YieldToEvents.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {
constexpr Colour Black = Rgb(0, 0, 0);
constexpr Colour White = Rgb(255, 255, 255);
constexpr int StarRows = 220;

FractalParameters withC(double Cx, double Cy, double gridStep = HighQualityStep)
{
    FractalParameters parameters;
    parameters.Cx = Cx;
    parameters.Cy = Cy;
    parameters.GridStep = gridStep;
    return parameters;
}

// A black surface of the scene's size, where everything the layer draws stands out.
DrawingSurface makeBlackScene()
{
    return DrawingSurface(SceneWidth, SceneHeight, {Black, QImage(), {}});
}

// The grid values of one loop of the layer: 0, step, 2 step, ... by repeated addition, up to the limit.
std::vector<double> gridValues(double step, double limit)
{
    std::vector<double> values;
    for (double value = 0.0; value <= limit; value += step) {
        values.push_back(value);
    }
    return values;
}

bool inUnitDisc(double X, double Y)
{
    const double x0 = -2.0 + X / 30.0;
    const double y0 = 2.0 - Y / 30.0;
    return x0 * x0 + y0 * y0 < 1.0;
}

class IcebergSceneTest : public testing::Test {
protected:
    void SetUp() override { RestartUniformRandom(); }
    void TearDown() override { SetYieldHook({}); }
};

TEST_F(IcebergSceneTest, WithoutASetOnlyStarsAndSeaAreDrawn)
{
    DrawingSurface Picture1 = MakeSceneSurface();
    DrawIcebergScene(Picture1, withC(2.0, 0.0));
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
    DrawStars(Picture1);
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

TEST_F(IcebergSceneTest, SeaStaysBelowTheSkyBand)
{
    DrawingSurface Picture1 = MakeSceneSurface();
    DrawSea(Picture1);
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

TEST_F(IcebergSceneTest, LayerYieldsOncePerColumn)
{
    struct Case {
        const char* name;
        double Cx;
        double gridStep;
        int yields;
    };
    const Case cases[] = {
        {"c = 0, high quality", 0.0, HighQualityStep, 501},
        {"c = 0, low quality", 0.0, LowQualityStep, 251},
        {"c = 2, high quality", 2.0, HighQualityStep, 501},
        {"c = 2, low quality", 2.0, LowQualityStep, 251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int yields = 0;
        SetYieldHook([&] { ++yields; });
        DrawingSurface surface = makeBlackScene();
        DrawIcebergLayer(surface, withC(c.Cx, 0.0, c.gridStep));
        EXPECT_EQ(yields, c.yields);
    }
}

TEST_F(IcebergSceneTest, OnlyTheIcebergLayerYields)
{
    int yields = 0;
    SetYieldHook([&] { ++yields; });
    DrawingSurface Picture1 = MakeSceneSurface();
    DrawStars(Picture1);
    DrawSea(Picture1);
    EXPECT_EQ(yields, 0);
    DrawIcebergScene(Picture1, withC(2.0, 0.0));
    EXPECT_EQ(yields, 501);
}

// Counts, for every column of the layer, the rows whose ice was drawn. Ice rises from the waterline, the
// reflection hangs below it, and no reflection reaches above 1.5 (0.5 X + 120): every row whose ice column
// rises above that line shows up there as one pixel column of its own (rows lie 1.5 or 3 pixels apart). The
// surface is cleared after each column, so that each count sees only its own column.
class RowCounter {
public:
    RowCounter(DrawingSurface& surface, double columnStep) : surface_(surface), columnStep_(columnStep) {}

    void countColumn()
    {
        const QImage image = surface_.snapshot();
        const int iceOnlyRows = int(std::floor(1.5 * (0.5 * X_ + 120.0))) - 1;
        std::set<int> columns;
        for (int y = 0; y < iceOnlyRows; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (PixelOf(image, x, y) != Black) {
                    columns.insert(x);
                }
            }
        }
        counts.push_back(int(columns.size()));
        ResetSurface(surface_);
        X_ += columnStep_;
    }

    std::vector<int> counts;

private:
    DrawingSurface& surface_;
    double columnStep_;
    double X_ = 0.0;
};

// With c = 0 the columns that rise high are those of the unit disc.
int rowsInDisc(double X, double rowStep)
{
    int rows = 0;
    for (const double Y : gridValues(rowStep, 100.0)) {
        rows += inUnitDisc(X, Y) ? 1 : 0;
    }
    return rows;
}

TEST_F(IcebergSceneTest, QualityToggledDuringAYieldChangesTheRowsOfTheFollowingColumnsOnly)
{
    constexpr int ToggleAfterColumn = 200; // X = 60, through the middle of the disc
    FractalParameters parameters; // c = 0, high quality
    DrawingSurface surface = makeBlackScene();
    RowCounter counter(surface, HighQualityStep);
    int column = 0;
    SetYieldHook([&] {
        counter.countColumn();
        if (column++ == ToggleAfterColumn) {
            ToggleQuality(parameters);
        }
    });
    DrawIcebergLayer(surface, parameters);

    // The column step stays as it was read at the start.
    const std::vector<double> columns = gridValues(HighQualityStep, 150.0);
    ASSERT_EQ(counter.counts.size(), columns.size());
    int before = 0;
    int after = 0;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const double rowStep = int(k) <= ToggleAfterColumn ? HighQualityStep : LowQualityStep;
        SCOPED_TRACE(testing::Message() << "column " << k << ", X = " << columns[k]);
        EXPECT_NEAR(counter.counts[k], rowsInDisc(columns[k], rowStep), 2);
        (int(k) <= ToggleAfterColumn ? before : after) += counter.counts[k];
    }
    // About 200 rows of the disc at X = 60, then about 100.
    EXPECT_GT(counter.counts[ToggleAfterColumn], 190);
    EXPECT_LT(counter.counts[ToggleAfterColumn + 1], 110);
    EXPECT_GT(counter.counts[ToggleAfterColumn + 1], 90);
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

TEST_F(IcebergSceneTest, RowCountsFollowTheGridStepWithoutAToggle)
{
    // The counter itself, checked on plain drawings at both steps.
    for (const double step : {HighQualityStep, LowQualityStep}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        DrawingSurface surface = makeBlackScene();
        RowCounter counter(surface, step);
        SetYieldHook([&] { counter.countColumn(); });
        DrawIcebergLayer(surface, withC(0.0, 0.0, step));
        const std::vector<double> columns = gridValues(step, 150.0);
        ASSERT_EQ(counter.counts.size(), columns.size());
        for (std::size_t k = 0; k < columns.size(); ++k) {
            EXPECT_NEAR(counter.counts[k], rowsInDisc(columns[k], step), 2) << "X = " << columns[k];
        }
    }
}

TEST_F(IcebergSceneTest, ScenesAfterARestartAreIdentical)
{
    const FractalParameters parameters = withC(Presets[0].Cx, Presets[0].Cy);
    DrawingSurface first = MakeSceneSurface();
    DrawIcebergScene(first, parameters);

    RestartUniformRandom();
    DrawingSurface second = MakeSceneSurface();
    DrawIcebergScene(second, parameters);

    const QImage a = first.snapshot();
    const QImage b = second.snapshot();
    ASSERT_EQ(a.sizeInBytes(), b.sizeInBytes());
    EXPECT_EQ(std::memcmp(a.constBits(), b.constBits(), std::size_t(a.sizeInBytes())), 0);
    EXPECT_GT(PixelsUnlike(a, first.basePicture()).size(), 50000u);

    // Without a restart the sequence goes on: new stars, new waves, a new reflection.
    DrawingSurface third = MakeSceneSurface();
    DrawIcebergScene(third, parameters);
    EXPECT_NE(third.snapshot(), a);
}

TEST_F(IcebergSceneTest, SecondSceneWithoutAResetIsDrawnOverTheFirst)
{
    DrawingSurface Picture1 = MakeSceneSurface();
    const FractalParameters noSet = withC(2.0, 0.0);
    const auto countStars = [&] {
        int stars = 0;
        for (int y = 0; y < StarRows; ++y) {
            for (int x = 0; x < SceneWidth; ++x) {
                stars += Picture1.pixel(x, y) == White ? 1 : 0;
            }
        }
        return stars;
    };
    DrawIcebergScene(Picture1, noSet);
    const QImage firstScene = Picture1.snapshot();
    const int firstStars = countStars();
    DrawIcebergScene(Picture1, noSet);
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
    for (const double X : gridValues(HighQualityStep, 150.0)) {
        for (const double Y : gridValues(HighQualityStep, 100.0)) {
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
    DrawingSurface surface = makeBlackScene();
    DrawIcebergLayer(surface, FractalParameters{});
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
