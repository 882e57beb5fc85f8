/*
 * Clicks the drawing buttons of a real window and compares its surfaces with pictures the library
 * draws for the same c and grid step. The surface that a button must leave alone is captured
 * before the click and compared again after it. A scene also depends on the shared random
 * sequence, which has to be restarted right before the scene that is compared.
 */
#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/LibraryPictures.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include "window_support/FieldTyping.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// Julia draws only the preview, Iceberg only the scene, each for the c of the moment.

TEST(FrmiceDrawButtonsTest, JuliaDrawsThePreviewOnly)
{
    struct Case {
        const char* name;
        const char* cxText; // typed before the click; nullptr: c as at start
        const char* cyText;
        double cx;
        double cy;
    };
    const Case cases[] = {
        {"right after start", nullptr, nullptr, 0.0, 0.0},
        {"typed c", "-0.8271", "0.103", -0.8271, 0.103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the window exists, so that the point in "-0.8271" reads as the decimal sign
        // whatever the machine's locale.
        const DefaultLocale locale(QLocale::c());
        Frmice frmice;
        frmice.show();
        if (c.cxText != nullptr) {
            TypeOver(frmice.Text1, c.cxText);
            TypeOver(frmice.Text2, c.cyText);
        }
        // Taken after the typing, so that a difference at the end can only come from the Julia
        // clicks.
        const QImage scene = frmice.Picture1->surface().snapshot();
        const QImage expected = LibraryPictures(WithC(c.cx, c.cy)).preview;

        QTest::mouseClick(frmice.Jul, Qt::LeftButton);
        EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), expected));
        // A second time the same picture, with nothing left of the first.
        QTest::mouseClick(frmice.Jul, Qt::LeftButton);
        EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), expected));
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));
        EXPECT_FALSE(frmice.Pic2->surface().hasChanges());
    }
}

TEST(FrmiceDrawButtonsTest, IcebergDrawsTheSceneOnlyOverAFreshBasePicture)
{
    struct Case {
        const char* name;
        bool lowQuality;
        double gridStep;
    };
    const Case cases[] = {
        {"high quality", false, HighQualityStep},
        {"low quality", true, LowQualityStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = LibraryPictures(WithC(0.0, 0.0, c.gridStep)).scene;
        Frmice frmice;
        frmice.show();
        // The box starts unchecked, so one click means low quality and none means high.
        if (c.lowQuality) {
            QTest::mouseClick(frmice.Check1, Qt::LeftButton);
        }
        QTest::mouseClick(frmice.Jul, Qt::LeftButton);
        // A drawn preview rather than the one of the start, so that a scene click that cleared it
        // would show.
        const QImage preview = frmice.Pic2->surface().snapshot();

        // A first scene, so that the second shows whether the button resets the surface before drawing.
        QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
        // The first scene has used up random numbers; without the restart the second would go on
        // from there and differ from the expected picture.
        RestartUniformRandom();
        QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), expected));
        EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), preview));
    }
}
