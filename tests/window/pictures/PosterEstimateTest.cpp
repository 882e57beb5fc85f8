#include "fractal/FractalParameters.h"
#include "fractal/ScenePictures.h"
#include "files/PictureFile.h"
#include "support/IcebergSteps.h"
#include "window/pictures/PosterEstimate.h"

#include <QBuffer>

#include <gtest/gtest.h>

// What the size chooser says a poster will cost: its texts, and a file size that comes near the real one.
TEST(PosterEstimateTest, TimesAndSizesReadAsItalianRoundFigures)
{
    struct TimeCase {
        double seconds;
        const char* text;
    };
    const TimeCase times[] = {{0.3, "meno di 1 s"},   {12.4, "circa 12 s"},     {89.0, "circa 89 s"},
                              {200.0, "circa 3 min"}, {5300.0, "circa 88 min"}, {6000.0, "circa 1 h 40 min"}};
    for (const TimeCase& c : times) {
        EXPECT_EQ(EstimatedTime(c.seconds).toStdString(), c.text) << c.seconds;
    }
    struct SizeCase {
        double bytes;
        const char* text;
    };
    const SizeCase sizes[] = {{300.0, "circa 1 kB"},
                              {850e3, "circa 850 kB"},
                              {2.34e6, "circa 2,3 MB"},
                              {12.4e6, "circa 12 MB"},
                              {1.26e9, "circa 1,3 GB"}};
    for (const SizeCase& c : sizes) {
        EXPECT_EQ(EstimatedSize(c.bytes).toStdString(), c.text) << c.bytes;
    }
}

TEST(PosterEstimateTest, TheFileOfATwiceLargerPosterComesNearItsEstimate)
{
    const FractalParameters parameters{Presets[0].Cx, Presets[0].Cy, HighQualityStep};
    const PosterEstimate estimate = MeasurePosterEstimate(parameters);
    const std::optional<QImage> poster = DrawScenePicture(parameters, 2);
    ASSERT_TRUE(poster.has_value());
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    ASSERT_EQ(FailureText(WritePicture(encoded, *poster, "png")).toStdString(), "");
    const double ratio = estimate.bytes(2) / double(encoded.size());
    EXPECT_GT(ratio, 0.5);
    EXPECT_LT(ratio, 2.0);
}

// The time is the work of the poster at its rates: the iceberg's steps at K, known from the grid at 1×, must be the
// steps a drawing at K takes, whatever the shape of the ice, the quality and the scale; a scene without ice has none.
TEST(PosterEstimateTest, TheStepsAtAScaleAreThoseOfTheDrawingAtThatScale)
{
    struct Case {
        const char* name;
        double cx;
        double cy;
        double gridStep;
        int scale;
    };
    const Case cases[] = {
        {"preset 1, high, 2", Presets[0].Cx, Presets[0].Cy, HighQualityStep, 2},
        {"preset 1, high, 3", Presets[0].Cx, Presets[0].Cy, HighQualityStep, 3},
        {"preset 3, low, 4", Presets[2].Cx, Presets[2].Cy, LowQualityStep, 4},
        {"preset 5, high, 2", Presets[4].Cx, Presets[4].Cy, HighQualityStep, 2},
        {"c = 0, low, 5", 0.0, 0.0, LowQualityStep, 5},
        {"c = 3: no ice, 4", 3.0, 0.0, LowQualityStep, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FractalParameters parameters{c.cx, c.cy, c.gridStep};
        const PosterEstimate estimate = MeasurePosterEstimate(parameters);
        EXPECT_GT(estimate.stepSeconds, 0.0);
        EXPECT_GT(estimate.pixelSeconds, 0.0);
        EXPECT_GE(estimate.workers, 1.0);
        const double drawn = IcebergStepsAt(parameters, c.scale);
        EXPECT_EQ(estimate.steps(1), IcebergStepsAt(parameters, 1));
        if (drawn == 0.0) {
            EXPECT_EQ(estimate.steps(c.scale), 0.0);
            continue;
        }
        EXPECT_NEAR(estimate.steps(c.scale) / drawn, 1.0, 0.03) << estimate.steps(c.scale) << " against " << drawn;
    }
}
