#include "surface/BasePictures.h"
#include "window/Frmice.h"
#include "window/LinkLabel.h"
#include "window/SurfaceView.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// The window as the user first sees it: the initial parameters, the fields at "0", and nothing drawn: each
// surface shows only its base picture (whose pixels BasePicturesTest holds to the sky band, the moon and the map).
TEST(FrmiceStartTest, StartsAtTheInitialValuesWithNothingDrawn)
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

    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), MakeSceneSurface().basePicture()));
    QImage black(PreviewSize, PreviewSize, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), black));
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), MapPicture()));
}
