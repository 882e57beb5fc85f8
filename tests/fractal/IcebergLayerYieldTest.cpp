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
#include <functional>
#include <vector>

namespace {
bool inUnitDisc(double X, double Y)
{
    const double x0 = -2.0 + X / 30.0;
    const double y0 = 2.0 - Y / 30.0;
    return x0 * x0 + y0 * y0 < 1.0;
}

class IcebergLayerYieldTest : public testing::Test {
protected:
    void SetUp() override { RestartUniformRandom(); }
};

TEST_F(IcebergLayerYieldTest, LayerYieldsOncePerColumn)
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
        DrawingSurface surface = MakeBlackScene();
        DrawIcebergLayer(surface, WithC(c.Cx, 0.0, c.gridStep), WindowContext([&] { ++yields; }));
        EXPECT_EQ(yields, c.yields);
    }
}

TEST_F(IcebergLayerYieldTest, OnlyTheIcebergLayerYields)
{
    int yields = 0;
    const auto countYield = [&] { ++yields; };
    DrawingSurface Picture1 = MakeSceneSurface();
    DrawStars(Picture1, ProcessUniformRandom(), 1);
    DrawSea(Picture1, WindowContext(countYield));
    EXPECT_EQ(yields, 0);
    DrawIcebergScene(Picture1, WithC(2.0, 0.0), WindowContext(countYield));
    EXPECT_EQ(yields, 501);
}

// Counts, for every column of the layer, the rows whose ice was drawn. Ice rises from the waterline, the
// reflection hangs below it, and no reflection reaches above 1.5 (0.5 X + 120): every row whose ice column
// rises above that line shows up there as one pixel column of its own (rows lie 1.5 or 3 pixels apart). The
// surface is cleared after each column, so that each count sees only its own column.
class RowCounter {
public:
    RowCounter(DrawingSurface& surface, double columnStep)
        : surface_(surface)
        , columnStep_(columnStep)
    {
    }

    void countColumn()
    {
        const QImage image = surface_.view();
        const int iceOnlyRows = int(std::floor(1.5 * (0.5 * X_ + 120.0))) - 1;
        std::vector<bool> drawn(std::size_t(image.width()), false);
        for (int y = 0; y < iceOnlyRows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                drawn[std::size_t(x)] = drawn[std::size_t(x)] || Colour::fromArgb(line[x]) != Black;
            }
        }
        counts.push_back(int(std::count(drawn.begin(), drawn.end(), true)));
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
    for (const double Y : GridValues(rowStep, IcebergGridDepth)) {
        rows += inUnitDisc(X, Y) ? 1 : 0;
    }
    return rows;
}

TEST_F(IcebergLayerYieldTest, QualityToggledDuringAYieldChangesTheRowsOfTheFollowingColumnsOnly)
{
    constexpr int ToggleAfterColumn = 200; // X = 60, through the middle of the disc
    FractalParameters parameters; // c = 0, high quality
    DrawingSurface surface = MakeBlackScene();
    RowCounter counter(surface, HighQualityStep);
    int column = 0;
    const auto countAndToggle = [&] {
        counter.countColumn();
        if (column++ == ToggleAfterColumn) {
            ToggleQuality(parameters);
        }
    };
    DrawIcebergLayer(surface, parameters, WindowContext(countAndToggle));

    // The column step stays as it was read at the start.
    const std::vector<double> columns = GridValues(HighQualityStep, IcebergGridWidth);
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

TEST_F(IcebergLayerYieldTest, RowCountsFollowTheGridStepWithoutAToggle)
{
    // The counter itself, checked on plain drawings at both steps.
    for (const double step : {HighQualityStep, LowQualityStep}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        DrawingSurface surface = MakeBlackScene();
        RowCounter counter(surface, step);
        DrawIcebergLayer(surface, WithC(0.0, 0.0, step), WindowContext([&] { counter.countColumn(); }));
        const std::vector<double> columns = GridValues(step, IcebergGridWidth);
        ASSERT_EQ(counter.counts.size(), columns.size());
        for (std::size_t k = 0; k < columns.size(); ++k) {
            EXPECT_NEAR(counter.counts[k], rowsInDisc(columns[k], step), 2) << "X = " << columns[k];
        }
    }
}

// The row counts of a plain drawing, column by column.
std::vector<int> plainRowCounts(const FractalParameters& parameters)
{
    DrawingSurface surface = MakeBlackScene();
    RowCounter counter(surface, parameters.GridStep);
    DrawIcebergLayer(surface, parameters, WindowContext([&] { counter.countColumn(); }));
    return counter.counts;
}

TEST_F(IcebergLayerYieldTest, CChangedDuringAYieldReachesTheFollowingColumns)
{
    constexpr int ChangeAfterColumn = 200;
    struct Case {
        const char* name;
        FractalParameters before;
        FractalParameters after;
    };
    const Case cases[] = {
        {"the disc, then nothing", WithC(0.0, 0.0), WithC(2.0, 0.0)},
        {"nothing, then the disc", WithC(2.0, 0.0), WithC(0.0, 0.0)},
        {"only Cy changes", WithC(0.0, 0.0), WithC(0.0, 2.0)},
        {"the disc, then preset 2", WithC(0.0, 0.0), WithC(Presets[1].Cx, Presets[1].Cy)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> before = plainRowCounts(c.before);
        const std::vector<int> after = plainRowCounts(c.after);

        FractalParameters parameters = c.before;
        DrawingSurface surface = MakeBlackScene();
        RowCounter counter(surface, HighQualityStep);
        int column = 0;
        const auto countAndChange = [&] {
            counter.countColumn();
            if (column++ == ChangeAfterColumn) {
                parameters.Cx = c.after.Cx;
                parameters.Cy = c.after.Cy;
            }
        };
        DrawIcebergLayer(surface, parameters, WindowContext(countAndChange));

        ASSERT_EQ(counter.counts.size(), before.size());
        ASSERT_EQ(before.size(), after.size());
        bool differs = false;
        for (std::size_t k = 0; k < before.size(); ++k) {
            const bool changed = int(k) > ChangeAfterColumn;
            EXPECT_EQ(counter.counts[k], changed ? after[k] : before[k]) << "column " << k;
            differs = differs || (changed && before[k] != after[k]);
        }
        EXPECT_TRUE(differs); // the two values of c must look different after the change
    }
}

TEST_F(IcebergLayerYieldTest, DrawingNestedInAYieldRunsToItsEndThenTheOuterOneGoesOnWithTheNewC)
{
    constexpr int NestedAfterColumn = 200;
    const FractalParameters presetTwo = WithC(Presets[1].Cx, Presets[1].Cy);
    FractalParameters parameters; // c = 0
    DrawingSurface surface = MakeBlackScene();
    int outerColumns = 0;
    int nestedColumns = 0;
    bool nested = false;
    QImage nestedPicture;
    // The nested drawing hands over through the same hook, as the window's drawings all do.
    std::function<void()> yield;
    yield = [&] {
        if (nested) {
            ++nestedColumns;
            return;
        }
        if (outerColumns++ == NestedAfterColumn) {
            // As a preset click does: a new c, a reset and a complete drawing.
            parameters.Cx = presetTwo.Cx;
            parameters.Cy = presetTwo.Cy;
            ResetSurface(surface);
            RestartUniformRandom(); // so that a plain drawing can be compared with it
            nested = true;
            DrawIcebergLayer(surface, parameters, WindowContext(yield));
            nested = false;
            nestedPicture = surface.snapshot();
        }
    };
    DrawIcebergLayer(surface, parameters, WindowContext(yield));
    EXPECT_EQ(outerColumns, 501);
    EXPECT_EQ(nestedColumns, 501);

    // The same, one drawing after the other: the whole layer of preset 2, then the outer drawing's columns after
    // the change, over it. Up to the change c = 2 draws nothing and takes no random values.
    RestartUniformRandom();
    DrawingSurface reference = MakeBlackScene();
    DrawIcebergLayer(reference, presetTwo, WindowContext());
    EXPECT_TRUE(SamePicture(nestedPicture, reference.snapshot()));

    FractalParameters remainder = WithC(2.0, 0.0);
    int column = 0;
    const auto change = [&] {
        if (column++ == NestedAfterColumn) {
            remainder.Cx = presetTwo.Cx;
            remainder.Cy = presetTwo.Cy;
        }
    };
    DrawIcebergLayer(reference, remainder, WindowContext(change));
    EXPECT_TRUE(SamePicture(surface.snapshot(), reference.snapshot()));
    EXPECT_FALSE(SamePicture(surface.snapshot(), nestedPicture));
}
}
