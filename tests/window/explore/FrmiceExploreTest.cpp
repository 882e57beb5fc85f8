#include "fractal/FractalParameters.h"
#include "fractal/MandelbrotMap.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "surface/UniformRandom.h"
#include "window/Frmice.h"
#include "window/SurfaceView.h"
#include "window/explore/ExploreActions.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/PictureComparison.h"

// "Sorprendimi" chooses c near the set's boundary with a generator of its own and draws it as a preset does.
namespace {
class FrmiceExploreTest : public testing::Test {
protected:
    void SetUp() override { RestartUniformRandom(); }
};

// Ice is the only thing of the scene with red from 80 up, apart from the moon and the white stars.
int icePixels(const QImage& scene)
{
    const QRect moon(MoonPosition, MoonSize);
    int count = 0;
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            const QRgb pixel = scene.pixel(x, y);
            count += qRed(pixel) >= 80 && pixel != qRgb(255, 255, 255) && !moon.contains(x, y);
        }
    }
    return count;
}

QImage sceneFromStart(const ParameterPoint& c)
{
    return *DrawScenePicture({c.Cx, c.Cy, HighQualityStep}, 1);
}
}

TEST_F(FrmiceExploreTest, SorprendimiDrawsAnIcebergNearTheBoundaryAsAPresetDoes)
{
    const QImage flatTable = sceneFromStart({0.0, 0.0});
    ParameterPoint first{};
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        RestartUniformRandom();
        Frmice frmice;
        frmice.show();
        frmice.exploring().seedSurprise(seed);
        frmice.exploring().Surprise->trigger();

        const ParameterPoint c{frmice.parameters().Cx, frmice.parameters().Cy};
        const double distance = DistanceToMandelbrotSet(c);
        EXPECT_GT(distance, 0.0);
        EXPECT_LT(distance, 0.01);
        const QImage scene = frmice.Picture1->surface().snapshot();
        EXPECT_GT(icePixels(scene), 2000);
        EXPECT_FALSE(SamePicture(scene, flatTable));
        // Drawn from where the sequence stood: the choice took nothing of it.
        EXPECT_TRUE(SamePicture(scene, sceneFromStart(c)));
        // Its fields, its marker and its preview, as a preset.
        EXPECT_FALSE(frmice.Text1->text() == QStringLiteral("0") && frmice.Text2->text() == QStringLiteral("0"));
        EXPECT_FALSE(SamePicture(frmice.PicM->surface().snapshot(), MapPicture()));
        if (seed == 1u) {
            first = c;
        } else {
            EXPECT_FALSE(c.Cx == first.Cx && c.Cy == first.Cy);
        }
    }
}

// The scene after a surprise has the stars it would have had after the same c restored by hand.
TEST_F(FrmiceExploreTest, TheSceneAfterASurpriseHasTheStarsItWouldHaveHad)
{
    QImage afterSurprise;
    FractalParameters chosen;
    {
        Frmice frmice;
        frmice.show();
        frmice.exploring().seedSurprise(7);
        frmice.exploring().Surprise->trigger();
        chosen = frmice.parameters();
        QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
        afterSurprise = frmice.Picture1->surface().snapshot();
    }
    RestartUniformRandom();
    Frmice frmice;
    frmice.show();
    frmice.restoreScene(chosen);
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), afterSurprise));
}

TEST_F(FrmiceExploreTest, CtrlRIsSorprendimi)
{
    Frmice frmice;
    frmice.show();
    frmice.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    frmice.exploring().seedSurprise(3);
    QTest::keyClick(&frmice, Qt::Key_R, Qt::ControlModifier);
    EXPECT_GT(DistanceToMandelbrotSet({frmice.parameters().Cx, frmice.parameters().Cy}), 0.0);
}
