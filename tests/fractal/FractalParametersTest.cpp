#include "surface/BasePictures.h"
#include "fractal/EscapeTest.h"
#include "fractal/FractalParameters.h"
#include "fractal/ParameterText.h"

#include <QLocale>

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
    const Case cases[] = {
        {0.3, 0.6}, {0.6, 0.3},  {0.1 + 0.2, 0.3}, // 0.30000000000000004 is not 0.3
        {0.0, 0.3}, {0.45, 0.3}, {-0.3, 0.3},      {1.2, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "GridStep " << c.before);
        FractalParameters parameters;
        parameters.GridStep = c.before;
        parameters.Cx = 0.25;
        parameters.Cy = -0.5;
        ToggleQuality(parameters);
        EXPECT_EQ(parameters.GridStep, c.after);
        EXPECT_EQ(parameters.Cx, 0.25);
        EXPECT_EQ(parameters.Cy, -0.5);
    }
}

// The quality a recipe or a journey records of the parameters: high at the high step exactly, as the check box shows
// it, and each quality's step the one it draws with.
TEST(FractalParametersTest, TheQualityOfAStepIsHighAtTheHighStepExactlyAndGivesItsStepBack)
{
    struct Case {
        double step;
        Quality quality;
    };
    for (const Case c : {Case{0.3, Quality::High}, Case{0.6, Quality::Low}, Case{0.1 + 0.2, Quality::Low},
                         Case{0.15, Quality::Low}}) {
        SCOPED_TRACE(testing::Message() << "GridStep " << c.step);
        EXPECT_EQ(QualityOf({0.0, 0.0, c.step}), c.quality);
    }
    EXPECT_EQ(GridStepOf(Quality::High), 0.3);
    EXPECT_EQ(GridStepOf(Quality::Low), 0.6);
    for (const Quality quality : {Quality::High, Quality::Low}) {
        EXPECT_EQ(QualityOf({0.0, 0.0, GridStepOf(quality)}), quality);
    }
}

// The one reader of the quality's text, for recipes, journey files and the renderer's options alike.
TEST(FractalParametersTest, TheQualityTextIsHighOrLowExactly)
{
    EXPECT_EQ(WriteQualityText(Quality::High), QStringLiteral("high"));
    EXPECT_EQ(WriteQualityText(Quality::Low), QStringLiteral("low"));
    for (const Quality quality : {Quality::High, Quality::Low}) {
        EXPECT_EQ(ReadQualityText(WriteQualityText(quality)), quality);
    }
    for (const char* text : {"", "High", "LOW", " high", "low ", "hig", "highs", "medium", "alta"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadQualityText(QString::fromLatin1(text)));
    }
}

// A preset button writes its c into the fields, which read it back: the table's values must survive that in every
// locale, or the drawing would not be of the c the table names.
TEST(FractalParametersTest, EachPresetReadsBackThroughItsFieldsAsItself)
{
    ASSERT_EQ(Presets.size(), 5u);
    for (const char* name : {"C", "it_IT", "de_DE", "fr_CH", "ar_EG", "fa_IR", "he_IL"}) {
        const QLocale locale{QString::fromLatin1(name)};
        for (int number = 1; number <= int(Presets.size()); ++number) {
            SCOPED_TRACE(testing::Message() << "button " << number << " in " << name);
            const ParameterPoint shown = PresetAsShown(number, locale);
            EXPECT_EQ(shown.Cx, Presets[std::size_t(number - 1)].Cx);
            EXPECT_EQ(shown.Cy, Presets[std::size_t(number - 1)].Cy);
        }
    }
}

// Five different pictures, each of a c that the map shows, so that a press on the map can reach it.
TEST(FractalParametersTest, PresetsAreFiveDistinctPointsOfTheMap)
{
    const ParameterPoint topLeft = MapToParameter(0, 0, MapSize, MapSize);
    const ParameterPoint bottomRight = MapToParameter(MapSize, MapSize, MapSize, MapSize);
    for (std::size_t n = 0; n < Presets.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "button " << n + 1);
        EXPECT_GT(Presets[n].Cx, topLeft.Cx);
        EXPECT_LT(Presets[n].Cx, bottomRight.Cx);
        EXPECT_LT(Presets[n].Cy, topLeft.Cy);
        EXPECT_GT(Presets[n].Cy, bottomRight.Cy);
        for (std::size_t other = 0; other < n; ++other) {
            EXPECT_FALSE(Presets[n].Cx == Presets[other].Cx && Presets[n].Cy == Presets[other].Cy)
                << "the same c as button " << other + 1;
        }
    }
}

// The iceberg is the Julia set of c: connected where the orbit of 0 stays bounded, dust where it escapes. Every
// preset keeps z0 = 0 (the preview's centre, grid point (60, 60)) for the drawings' 20 steps; preset 3 lies just
// outside the Mandelbrot set, its orbit escaping after 23 steps.
TEST(FractalParametersTest, PresetsGiveTheirKindOfSet)
{
    const bool connected[] = {true, true, false, true, true};
    for (std::size_t n = 0; n < Presets.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "button " << n + 1);
        const FractalParameters parameters{Presets[n].Cx, Presets[n].Cy, HighQualityStep};
        EXPECT_TRUE(EscapeTest(parameters, 60.0, 60.0).inSet);
        double x = 0.0;
        double y = 0.0;
        int steps = 0;
        for (; steps < 100000 && x * x + y * y <= 4.0; ++steps) {
            const double nextX = x * x - y * y + parameters.Cx;
            y = 2.0 * x * y + parameters.Cy;
            x = nextX;
        }
        EXPECT_EQ(steps == 100000, connected[n]) << "the orbit of 0 escapes after " << steps << " steps";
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
        const ParameterPoint point = MapToParameter(c.x, c.y, MapSize, MapSize);
        EXPECT_EQ(point.Cx, c.Cx);
        EXPECT_EQ(point.Cy, c.Cy);
    }
}

TEST(FractalParametersTest, MapToParameterUsesEachAxisOwnSize)
{
    const ParameterPoint point = MapToParameter(100, 50, 200, 100);
    EXPECT_EQ(point.Cx, -0.75);
    EXPECT_EQ(point.Cy, 0.0);
}
}
