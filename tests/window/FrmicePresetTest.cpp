#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "fractal/ParameterText.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/LibraryPictures.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// A preset button shows its c in the fields and draws the preview and the scene exactly as a fresh run draws
// them: the same pixels as the library gives, and as iceberg-render writes.
namespace {
struct PresetCase {
    int number;
    const char* cxText;
    const char* cyText;
};
const PresetCase Cases[] = {
    {1, "-0.64100", "0.34700"}, {2, "-0.20000", "0.70000"},  {3, "-0.01510", "-0.75598"},
    {4, "-0.82710", "0.10300"}, {5, "-0.72483", "-0.17617"},
};

// The pictures a fresh process draws for the preset's c, as its fields show it, through the library alone.
RenderedPictures presetPictures(int number)
{
    const ParameterPoint shown = PresetAsShown(number, QLocale::c());
    return LibraryPictures(WithC(shown.Cx, shown.Cy));
}

RenderedPictures clickPreset(const PresetCase& c)
{
    const DefaultLocale locale(QLocale::c());
    Frmice frmice;
    frmice.show();
    RestartUniformRandom();
    QTest::mouseClick(frmice.presetButtons()[std::size_t(c.number - 1)], Qt::LeftButton);

    const ParameterPoint shown = PresetAsShown(c.number, QLocale::c());
    EXPECT_EQ(frmice.Text1->text(), QString::fromUtf8(c.cxText));
    EXPECT_EQ(frmice.Text2->text(), QString::fromUtf8(c.cyText));
    EXPECT_EQ(frmice.parameters().Cx, shown.Cx);
    EXPECT_EQ(frmice.parameters().Cy, shown.Cy);
    EXPECT_EQ(frmice.parameters().GridStep, HighQualityStep);
    // The last points were handed to the views when the drawing ended.
    EXPECT_FALSE(frmice.Picture1->surface().hasChanges());
    EXPECT_FALSE(frmice.Pic2->surface().hasChanges());
    return {frmice.Picture1->surface().snapshot(), frmice.Pic2->surface().snapshot()};
}
}

TEST(FrmicePresetTest, PresetDrawsWhatTheLibraryDrawsFromAFreshStart)
{
    for (const PresetCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.number);
        const RenderedPictures expected = presetPictures(c.number);
        const RenderedPictures run = clickPreset(c);
        EXPECT_TRUE(SamePicture(run.scene, expected.scene));
        EXPECT_TRUE(SamePicture(run.preview, expected.preview));
    }
}

#ifdef ICEBERG_RENDER_BUILT
TEST(FrmicePresetTest, PresetDrawsWhatIcebergRenderWrites)
{
    for (const PresetCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.number);
        RenderedPictures expected;
        ASSERT_TRUE(RenderPreset(c.number, expected));
        const RenderedPictures run = clickPreset(c);
        EXPECT_TRUE(SamePicture(run.scene, expected.scene));
        EXPECT_TRUE(SamePicture(run.preview, expected.preview));
    }
}
#endif
