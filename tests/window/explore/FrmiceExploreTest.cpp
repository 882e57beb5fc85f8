#include "fractal/FractalParameters.h"
#include "fractal/MandelbrotMap.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "surface/UniformRandom.h"
#include "window/Frmice.h"
#include "window/SurfaceView.h"
#include "window/explore/ExploreActions.h"
#include "window/explore/LiveScene.h"
#include "window/explore/VariationTile.h"
#include "window/explore/VariationsDialog.h"
#include "fractal/ParameterText.h"
#include "fractal/VariationGrid.h"
#include "recipe/SceneRecipe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QSlider>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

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

QImage sceneFromStart(const ParameterPoint& c, UniformRandomSequence start = {})
{
    return *DrawScenePicture({c.Cx, c.Cy, HighQualityStep}, 1, start);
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

// "Varianti…": nine real scenes of c and around it; a tile's click or Enter draws its c in the window as a preset
// does, the scene the tile showed; arrows move the focus; "Ancora" draws the grid around the window's c.
namespace {
VariationsDialog& openGallery(Frmice& frmice)
{
    frmice.exploring().Variations->trigger();
    return *frmice.exploring().variations();
}

// The tiles' places; their pictures too where asked, drawn from where the window's sequence stood (nine scenes more).
void expectGridAround(const VariationsDialog& gallery, const ParameterPoint& centre, double radius,
                      bool pictures = false, UniformRandomSequence start = {})
{
    const FractalParameters middle = gallery.tile(VariationCentre)->parameters();
    EXPECT_EQ(middle.Cx, centre.Cx);
    EXPECT_EQ(middle.Cy, centre.Cy);
    for (int index = 0; index < VariationCount; ++index) {
        SCOPED_TRACE(index);
        const FractalParameters c = gallery.tile(index)->parameters();
        if (index != VariationCentre) {
            EXPECT_NEAR(std::hypot(c.Cx - centre.Cx, c.Cy - centre.Cy), radius, 1e-12);
            // Each tile lies on its side of the centre, imaginary parts upward.
            const int column = index % VariationColumns - 1;
            const int row = index / VariationColumns - 1;
            EXPECT_EQ(c.Cx > centre.Cx + 1e-12, column > 0);
            EXPECT_EQ(c.Cx < centre.Cx - 1e-12, column < 0);
            EXPECT_EQ(c.Cy > centre.Cy + 1e-12, row < 0);
            EXPECT_EQ(c.Cy < centre.Cy - 1e-12, row > 0);
        }
        EXPECT_TRUE(gallery.tile(index)->toolTip().contains(QLocale().toString(c.Cx, 'f', 7)));
        if (pictures) {
            EXPECT_TRUE(
                SamePicture(gallery.tile(index)->picture(), VariationTile::reduced(sceneFromStart({c.Cx, c.Cy}, start))));
        }
    }
}
}

TEST_F(FrmiceExploreTest, TheGalleryShowsTheScenesOfCAndOfEightAroundIt)
{
    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.Command1, Qt::LeftButton);
    const ParameterPoint c{frmice.parameters().Cx, frmice.parameters().Cy};
    // The grid is drawn from where the sequence stands, as the window's next scene would be.
    const UniformRandomSequence standing = ProcessUniformRandom();
    VariationsDialog& gallery = openGallery(frmice);
    EXPECT_TRUE(gallery.isVisible());
    EXPECT_FALSE(gallery.isModal());
    EXPECT_EQ(ProcessUniformRandom().drawn(), standing.drawn());
    // The tiles are compared with scenes from the start of the sequence: put it there and draw the grid again.
    RestartUniformRandom();
    gallery.againButton()->click();
    expectGridAround(gallery, c, gallery.radius(), true);

    // A smaller radius draws them nearer.
    gallery.radiusSlider()->setValue(5);
    gallery.againButton()->click();
    EXPECT_NEAR(gallery.radius(), 1e-4 * std::sqrt(10.0), 1e-15);
    expectGridAround(gallery, c, gallery.radius());
}

TEST_F(FrmiceExploreTest, AClickOrEnterOnATileDrawsItsSceneInTheWindow)
{
    Frmice frmice;
    frmice.show();
    VariationsDialog& gallery = openGallery(frmice);
    const QImage upperRight = gallery.tile(2)->picture();
    const FractalParameters chosen = gallery.tile(2)->parameters();
    QSignalSpy drawn(&frmice, &Frmice::sceneDrawn);
    QTest::mouseClick(gallery.tile(2), Qt::LeftButton);
    EXPECT_EQ(drawn.count(), 1);
    EXPECT_EQ(frmice.parameters().Cx, *ReadParameterText(WriteParameterText(chosen.Cx, QLocale()), QLocale()));
    EXPECT_EQ(frmice.Text2->text(), WriteParameterText(chosen.Cy, QLocale()));
    // The scene the tile showed, now in the window.
    EXPECT_TRUE(SamePicture(VariationTile::reduced(frmice.Picture1->surface().snapshot()), upperRight));

    // "Ancora": the grid around the chosen c.
    const UniformRandomSequence standing = ProcessUniformRandom();
    gallery.againButton()->click();
    expectGridAround(gallery, {frmice.parameters().Cx, frmice.parameters().Cy}, gallery.radius(), false, standing);

    // From the centre the arrows move the focus, Enter chooses.
    gallery.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gallery));
    gallery.tile(VariationCentre)->setFocus();
    QTest::keyClick(gallery.tile(VariationCentre), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // held at the edge
    ASSERT_EQ(QApplication::focusWidget(), gallery.tile(6));
    const FractalParameters lowerLeft = gallery.tile(6)->parameters();
    QTest::keyClick(gallery.tile(6), Qt::Key_Return);
    EXPECT_EQ(drawn.count(), 2);
    EXPECT_EQ(frmice.Text1->text(), WriteParameterText(lowerLeft.Cx, QLocale()));
    EXPECT_EQ(frmice.Text2->text(), WriteParameterText(lowerLeft.Cy, QLocale()));
}

TEST_F(FrmiceExploreTest, ARightClickOnATileCopiesItsParameterText)
{
    Frmice frmice;
    frmice.show();
    VariationsDialog& gallery = openGallery(frmice);
    QTest::mouseClick(gallery.tile(7), Qt::RightButton);
    const auto recipe = ReadSceneRecipe(QGuiApplication::clipboard()->text());
    ASSERT_TRUE(recipe.has_value());
    const FractalParameters copied = ParametersOf(*recipe);
    EXPECT_EQ(copied.Cx, gallery.tile(7)->parameters().Cx);
    EXPECT_EQ(copied.Cy, gallery.tile(7)->parameters().Cy);
    // Nothing drawn in the window.
    EXPECT_EQ(frmice.Text1->text(), QStringLiteral("0"));
}

TEST_F(FrmiceExploreTest, TheGallerysBoundarySpreadStaysWithinTheRadius)
{
    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.Command2, Qt::LeftButton);
    const ParameterPoint c{frmice.parameters().Cx, frmice.parameters().Cy};
    VariationsDialog& gallery = openGallery(frmice);
    gallery.spreadBox()->setCurrentIndex(1);
    gallery.seedSpread(5);
    gallery.againButton()->click();
    int nearBoundary = 0;
    for (int index = 0; index < VariationCount; ++index) {
        const FractalParameters tile = gallery.tile(index)->parameters();
        EXPECT_LE(std::hypot(tile.Cx - c.Cx, tile.Cy - c.Cy), gallery.radius());
        const double distance = DistanceToMandelbrotSet({tile.Cx, tile.Cy});
        nearBoundary += index != VariationCentre && distance > 0.0 && distance < 0.01;
        for (int other = 0; other < index; ++other) {
            EXPECT_FALSE(gallery.tile(other)->parameters().Cx == tile.Cx);
        }
    }
    // Preset 2 lies by the boundary: every variation finds it.
    EXPECT_EQ(nearBoundary, VariationCount - 1);
}

// "Scena dal vivo": off at first, and a drag then is as it always was; on, a drag draws the scene of the newest c as
// it goes, and the release draws the final scene as a preset draws it.
namespace {
QPoint onMap(int x, int y)
{
    return QPoint(x + SurfaceBorder, y + SurfaceBorder);
}

void moveHeld(SurfaceView* view, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, position, view->mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

void dragAcross(Frmice& frmice, std::initializer_list<QPoint> pixels)
{
    QTest::mousePress(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onMap(100, 60));
    for (const QPoint& pixel : pixels) {
        moveHeld(frmice.PicM, onMap(pixel.x(), pixel.y()));
        QApplication::processEvents();
    }
}
}

TEST_F(FrmiceExploreTest, ALiveDragDrawsTheSceneAsItGoesAndItsEndAsAPresetDoes)
{
    FractalParameters last;
    QImage finalScene;
    {
        Frmice frmice;
        frmice.show();
        frmice.exploring().LiveScene->setChecked(true);
        QSignalSpy drawn(&frmice, &Frmice::sceneDrawn);
        dragAcross(frmice, {{101, 60}, {102, 61}, {103, 62}, {104, 62}});
        QTRY_VERIFY_WITH_TIMEOUT(frmice.liveScene().idle(), 20000);
        ASSERT_GE(frmice.liveScene().framesDrawn(), 1);
        // The newest c's scene, from where the sequence stands: the live scenes take nothing of it.
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(),
                                *DrawScenePicture(frmice.parameters(), 1, ProcessUniformRandom())));
        EXPECT_EQ(ProcessUniformRandom().drawn(), 0u);
        EXPECT_EQ(drawn.count(), 0);

        QTest::mouseRelease(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onMap(104, 62));
        EXPECT_EQ(drawn.count(), 1);
        last = frmice.parameters();
        finalScene = frmice.Picture1->surface().snapshot();
    }
    // As a preset's drawing of that c from the start of the sequence, which the renderer's is too: a field whose
    // text stayed the same during the drag keeps its part unrounded, which restoring it by the fields would round.
    EXPECT_TRUE(SamePicture(finalScene, *DrawScenePicture(last, 1)));
}

TEST_F(FrmiceExploreTest, OffADragLeavesTheSceneAlone)
{
    Frmice frmice;
    frmice.show();
    EXPECT_FALSE(frmice.exploring().LiveScene->isChecked());
    const QImage scene = frmice.Picture1->surface().snapshot();
    QSignalSpy drawn(&frmice, &Frmice::sceneDrawn);
    dragAcross(frmice, {{101, 60}, {102, 61}});
    QTest::mouseRelease(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onMap(102, 61));
    QApplication::processEvents();
    EXPECT_EQ(frmice.liveScene().framesDrawn(), 0);
    EXPECT_EQ(drawn.count(), 0);
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));
}
