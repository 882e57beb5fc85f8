/*
 * Pins the starting values, the quality toggle, the preset table and the conversion from a point
 * on the map to c. The tests build small inputs, call plain functions and compare the results.
 * Doubles are compared exactly, so a change that only alters rounding fails too.
 */
#include "BasePictures.h"
#include "FractalParameters.h"

#include <gtest/gtest.h>

namespace {
TEST(FractalParametersTest, InitialValues)
{
    const FractalParameters parameters;
    EXPECT_EQ(parameters.Cx, 0.0);
    EXPECT_EQ(parameters.Cy, 0.0);
    EXPECT_EQ(parameters.GridStep, 0.3);
    EXPECT_EQ(HighQualityStep, 0.3);
    EXPECT_EQ(LowQualityStep, 0.6);
}

TEST(FractalParametersTest, TwoTogglesGiveLowThenHighQuality)
{
    FractalParameters parameters;
    ToggleQuality(parameters);
    EXPECT_EQ(parameters.GridStep, 0.6);
    ToggleQuality(parameters);
    EXPECT_EQ(parameters.GridStep, 0.3);
}

TEST(FractalParametersTest, ToggleComparesWithTheHighStepExactly)
{
    struct Case {
        double before;
        double after;
    };
    // Only 0.3 itself goes to 0.6; every other step in the table, even one a rounding error away,
    // comes back to 0.3.
    const Case cases[] = {
        {0.3, 0.6},
        {0.6, 0.3},
        {0.1 + 0.2, 0.3}, // 0.30000000000000004 is not 0.3
        {0.0, 0.3},
        {0.45, 0.3},
        {-0.3, 0.3},
        {1.2, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "GridStep " << c.before);
        FractalParameters parameters;
        parameters.GridStep = c.before;
        // Values unlike the default 0, so that a toggle that reset c would show.
        parameters.Cx = 0.25;
        parameters.Cy = -0.5;
        ToggleQuality(parameters);
        EXPECT_EQ(parameters.GridStep, c.after);
        EXPECT_EQ(parameters.Cx, 0.25);
        EXPECT_EQ(parameters.Cy, -0.5);
    }
}

TEST(FractalParametersTest, PresetTable)
{
    struct Case {
        double Cx;
        double Cy;
    };
    const Case cases[] = {
        {-0.641, 0.347},
        {-0.2, 0.7},
        {-0.0151, -0.75598},
        {-0.8271, 0.103},
        {-0.72483, -0.17617},
    };
    // Must hold before the loop, which indexes Presets by the size of this table.
    ASSERT_EQ(Presets.size(), std::size(cases));
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(testing::Message() << "button " << n + 1);
        EXPECT_EQ(Presets[n].Cx, cases[n].Cx);
        EXPECT_EQ(Presets[n].Cy, cases[n].Cy);
    }
}

TEST(FractalParametersTest, MapToParameterSpansTheMapPicture)
{
    struct Case {
        double x;
        double y;
        double Cx;
        double Cy;
    };
    // The divisor is the drawable size 149, not the last pixel 148.
    const Case cases[] = {
        {0, 0, -2.0, 1.25},
        {148, 148, -2.0 + 370.0 / 149.0, 1.25 - 370.0 / 149.0},
        {149, 149, 0.5, -1.25},
        {74.5, 74.5, -0.75, 0.0},
        {148, 0, -2.0 + 370.0 / 149.0, 1.25},
        {0, 148, -2.0, 1.25 - 370.0 / 149.0},
        {80, 10, -2.0 + 200.0 / 149.0, 1.25 - 25.0 / 149.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at (" << c.x << ", " << c.y << ")");
        // Both axes span 2.5 and Cy falls as y grows: x = 80 gives -2 + 2.5 * 80 / 149, which is
        // -2 + 200 / 149.
        const ParameterPoint point = MapToParameter(c.x, c.y, MapSize, MapSize);
        EXPECT_EQ(point.Cx, c.Cx);
        EXPECT_EQ(point.Cy, c.Cy);
    }
}

TEST(FractalParametersTest, MapToParameterUsesEachAxisOwnSize)
{
    // Half of each size is the middle of the map: -2 + 2.5 * 100 / 200 = -0.75 and 1.25 - 2.5 * 50
    // / 100 = 0. With the sizes swapped the result would be (0.5, 0.625).
    const ParameterPoint point = MapToParameter(100, 50, 200, 100);
    EXPECT_EQ(point.Cx, -0.75);
    EXPECT_EQ(point.Cy, 0.0);
}
}
