#include "BasePictures.h"
#include "Frmice.h"
#include "LinkLabel.h"
#include "SurfaceView.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "WindowTestSupport.h"

// The window as the user first sees it: nothing drawn, the initial parameters, the fields at "0".
TEST(FrmiceStartTest, ParametersAndControlsStartAtTheirInitialValues)
{
    Frmice frmice;
    frmice.show();

    EXPECT_EQ(frmice.parameters().Cx, 0.0);
    EXPECT_EQ(frmice.parameters().Cy, 0.0);
    EXPECT_EQ(frmice.parameters().GridStep, HighQualityStep);
    EXPECT_EQ(frmice.Text1->text(), QStringLiteral("0"));
    EXPECT_EQ(frmice.Text2->text(), QStringLiteral("0"));
    EXPECT_TRUE(frmice.Check1->isChecked());
    EXPECT_FALSE(frmice.lblsito->isHighlighted());
    EXPECT_EQ(frmice.lblsito->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(frmice.lblsito->font().bold());
}

TEST(FrmiceStartTest, SurfacesShowOnlyTheirBasePictures)
{
    Frmice frmice;
    frmice.show();

    const DrawingSurface& scene = frmice.Picture1->surface();
    EXPECT_TRUE(SamePicture(scene.snapshot(), MakeSceneSurface().basePicture()));
    // The base picture itself: the black sky band over rows 0 to 225, dark blue below, the moon in the sky.
    EXPECT_EQ(scene.pixel(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(scene.pixel(612, SkyBandRows - 1), Rgb(0, 0, 0));
    EXPECT_EQ(scene.pixel(0, SkyBandRows), SceneBackground);
    EXPECT_EQ(scene.pixel(612, 444), SceneBackground);
    EXPECT_NE(scene.pixel(MoonPosition.x() + 24, MoonPosition.y() + 23), Rgb(0, 0, 0));

    QImage black(PreviewSize, PreviewSize, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), black));
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), MapPicture()));
}
