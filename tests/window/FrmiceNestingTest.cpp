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

#include "support/ClickDrawing.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include "window_support/PostedClick.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// A click that waits while a scene draws is handled at the scene's next yield and runs to its end there; then the
// interrupted scene draws its remaining columns on top, with the parameters as they are by then.
namespace {
using NestedWork = std::function<void(FractalParameters&, WindowSurfaces&)>;

// The Iceberg button from a fresh start, drawn through the library, with the nested work done at the first yield:
// after the scene's first column, as the window handles the waiting click.
void drawReference(WindowSurfaces& surfaces, FractalParameters& parameters, const NestedWork& nested)
{
    RestartUniformRandom();
    int yields = 0;
    const auto nestedAtFirstYield = [&] {
        if (++yields == 1) {
            nested(parameters, surfaces);
        }
    };
    DrawClick(IcebergClick, parameters, surfaces.preview, surfaces.scene, nestedAtFirstYield);
}

void presetTwo(FractalParameters& parameters, WindowSurfaces& surfaces)
{
    DrawClick(2, parameters, surfaces.preview, surfaces.scene);
}
}

TEST(FrmiceNestingTest, ClickDuringASceneRunsInsideItAndTheSceneFinishesOnTop)
{
    struct Case {
        const char* name;
        std::function<void(Frmice&)> postClick;
        NestedWork nested;
        double cx;
        double cy;
        double gridStep;
    };
    const Case cases[] = {
        {"preset 2", [](Frmice& frmice) { PostClick(frmice.Command2); }, presetTwo, -0.2, 0.7, HighQualityStep},
        {"Iceberg again", [](Frmice& frmice) { PostClick(frmice.Iceberg); },
         [](FractalParameters& parameters, WindowSurfaces& surfaces) {
             DrawClick(IcebergClick, parameters, surfaces.preview, surfaces.scene);
         },
         0.0, 0.0, HighQualityStep},
        {"quality box", [](Frmice& frmice) { PostClick(frmice.Check1); },
         [](FractalParameters& parameters, WindowSurfaces&) { ToggleQuality(parameters); }, 0.0, 0.0, LowQualityStep},
        {"map press", [](Frmice& frmice) { PostClickAt(frmice.PicM, QPointF(74 + SurfaceBorder, 60 + SurfaceBorder)); },
         [](FractalParameters& parameters, WindowSurfaces& surfaces) {
             ResetSurface(surfaces.map);
             SetPoint(surfaces.map, 74, 60);
             parameters.Cx = -0.75839;
             parameters.Cy = 0.24329;
         },
         -0.75839, 0.24329, HighQualityStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSurfaces expected;
        FractalParameters parameters;
        drawReference(expected, parameters, c.nested);

        Frmice frmice;
        frmice.show();
        RestartUniformRandom();
        c.postClick(frmice);
        QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);

        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), expected.scene.snapshot()));
        EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), expected.preview.snapshot()));
        EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), expected.map.snapshot()));
        EXPECT_EQ(frmice.parameters().Cx, c.cx);
        EXPECT_EQ(frmice.parameters().Cy, c.cy);
        EXPECT_EQ(frmice.parameters().GridStep, c.gridStep);
    }
}

// The nested drawing is not the whole story: the interrupted scene really did go on over it.
TEST(FrmiceNestingTest, InterruptedSceneLeavesItsColumnsOverTheNestedOne)
{
    WindowSurfaces nestedOnly;
    FractalParameters parameters;
    RestartUniformRandom();
    presetTwo(parameters, nestedOnly);

    Frmice frmice;
    frmice.show();
    RestartUniformRandom();
    PostClick(frmice.Command2);
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    EXPECT_FALSE(SamePicture(frmice.Picture1->surface().snapshot(), nestedOnly.scene.snapshot()));
    EXPECT_EQ(frmice.Text1->text(), QStringLiteral("-0.20000"));
    EXPECT_EQ(frmice.Text2->text(), QStringLiteral("0.70000"));
}
