#include "fractal/FractalParameters.h"
#include "fractal/MandelbrotMap.h"
#include "fractal/ScenePictures.h"
#include "surface/BasePictures.h"
#include "surface/UniformRandom.h"
#include "window/Frmice.h"
#include "window/BesideWindowPlace.h"
#include "window/HelpBox.h"
#include "window/SurfaceView.h"
#include "window/explore/ExploreActions.h"
#include "window/explore/LiveScene.h"
#include "window/explore/VariationTile.h"
#include "window/explore/VariationsDialog.h"
#include "window/journey/JourneyDialog.h"
#include "recipe/PictureRecipe.h"
#include "fractal/ParameterText.h"
#include "fractal/VariationGrid.h"
#include "recipe/SceneRecipe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QSlider>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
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
// The grid is drawn off the event thread: its tiles show it once the event loop has its end.
bool gridDrawn(const VariationsDialog& gallery)
{
    return QTest::qWaitFor([&gallery] { return !gallery.drawingGrid(); }, 20000);
}

VariationsDialog& openGallery(Frmice& frmice)
{
    frmice.exploring().Variations->trigger();
    VariationsDialog& gallery = *frmice.exploring().variations();
    EXPECT_TRUE(gridDrawn(gallery));
    return gallery;
}

void drawGridAgain(VariationsDialog& gallery)
{
    gallery.againButton()->click();
    EXPECT_TRUE(gridDrawn(gallery));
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
    drawGridAgain(gallery);
    expectGridAround(gallery, c, gallery.radius(), true);

    // A smaller radius draws them nearer.
    gallery.radiusSlider()->setValue(5);
    drawGridAgain(gallery);
    EXPECT_NEAR(gallery.radius(), 1e-4 * std::sqrt(10.0), 1e-15);
    expectGridAround(gallery, c, gallery.radius());
}

namespace {
long long overlap(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : (long long)both.width() * both.height();
}

// The least of window that a rectangle of size, anywhere on screen, covers.
long long leastCovered(QSize size, const QRect& window, const QRect& screen)
{
    long long least = overlap(QRect(screen.topLeft(), size), window);
    for (int y = screen.top(); y + size.height() - 1 <= screen.bottom(); ++y) {
        for (int x = screen.left(); x + size.width() - 1 <= screen.right(); ++x) {
            least = std::min(least, overlap(QRect(QPoint(x, y), size), window));
        }
    }
    return least;
}
}

// The gallery opens beside the window where the window's screen has room for it, else above or below it, else where
// it covers the least of the window; always on the room of the screen that its panels leave.
TEST_F(FrmiceExploreTest, TheGalleryOpensBesideTheWindowOrWhereItCoversTheLeastOfIt)
{
    Frmice frmice;
    frmice.show();
    VariationsDialog& gallery = openGallery(frmice);
    const QSize preferred = gallery.sizeHint();
    const QSize minimum = gallery.minimumSizeHint();
    const QSize window = frmice.frameGeometry().size();
    enum class Where { Right, Left, Below, Above, Over };
    const struct {
        const char* name;
        QRect screen;
        QPoint window;
        Where where;
    } cases[] = {
        {"1280 × 800, the window in the middle", {0, 0, 1280, 800}, {243, 133}, Where::Over},
        {"1280 × 800, the window at the left", {0, 0, 1280, 800}, {0, 100}, Where::Over},
        {"1280 × 800, the window half off the top", {0, 0, 1280, 800}, {300, -window.height() / 2}, Where::Below},
        {"1920 × 1080, the window at the left", {0, 0, 1920, 1080}, {200, 100}, Where::Right},
        {"1920 × 1080, the window at the right", {0, 0, 1920, 1080}, {1920 - window.width(), 50}, Where::Left},
        {"1280 × 800, the window off the right edge", {0, 0, 1280, 800}, {1000, 100}, Where::Left},
        {"a tall screen, the window at its top", {0, 0, 1280, 1400}, {243, 0}, Where::Below},
        {"a tall screen, the window at its bottom", {0, 0, 1280, 1400}, {243, 1400 - window.height()}, Where::Above},
        {"a second screen with a panel at its top", {1280, 28, 1920, 1052}, {1380, 28}, Where::Right},
    };
    for (const auto& [name, screen, at, where] : cases) {
        SCOPED_TRACE(name);
        const QRect frame(at, window);
        const QRect place = PlaceBesideWindow(frame, frame, preferred, minimum, screen);
        EXPECT_TRUE(screen.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "×"
                                            << place.height();
        EXPECT_GE(place.width(), minimum.width());
        EXPECT_GE(place.height(), minimum.height());
        EXPECT_EQ(overlap(place, frame), leastCovered(place.size(), frame, screen));
        switch (where) {
        case Where::Right:
            EXPECT_EQ(place.left(), frame.right() + 1);
            break;
        case Where::Left:
            EXPECT_EQ(place.right(), frame.left() - 1);
            break;
        case Where::Below:
            EXPECT_EQ(place.top(), frame.bottom() + 1);
            break;
        case Where::Above:
            EXPECT_EQ(place.bottom(), frame.top() - 1);
            break;
        case Where::Over:
            EXPECT_GT(overlap(place, frame), 0);
            break;
        }
    }
    // Shown, it takes its place on the window's screen.
    const QRect room = frmice.screen()->availableGeometry();
    const QRect shown = gallery.frameGeometry();
    EXPECT_TRUE(room.contains(shown));
    EXPECT_EQ(overlap(shown, frmice.frameGeometry()), leastCovered(shown.size(), frmice.frameGeometry(), room));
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
    EXPECT_EQ(frmice.parameters().Cx, chosen.Cx);
    EXPECT_EQ(frmice.Text2->text(), WriteParameterText(chosen.Cy, QLocale()));
    // The scene the tile showed, now in the window.
    EXPECT_TRUE(SamePicture(VariationTile::reduced(frmice.Picture1->surface().snapshot()), upperRight));

    // "Ancora": the grid around the chosen c.
    const UniformRandomSequence standing = ProcessUniformRandom();
    drawGridAgain(gallery);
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

// A tile chosen is drawn as a preset draws its c: from where the sequence stands, so that after the first choice its
// stars are the window's next ones, no longer the tile's; and of the tile's c itself, not of c as the fields round
// it, whatever they held before. The record, which the journal keeps, is of that scene.
TEST_F(FrmiceExploreTest, EachTileChosenIsDrawnAsAPresetDrawsItsC)
{
    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.Command2, Qt::LeftButton);
    VariationsDialog& gallery = openGallery(frmice);
    // So near that the fields' five decimals are coarse beside the radius.
    gallery.radiusSlider()->setValue(0);
    drawGridAgain(gallery);
    const ShownScene shown = frmice.shownScene();
    for (const int index : {2, 6, 0, 8, 4}) {
        SCOPED_TRACE(index);
        const FractalParameters tile = gallery.tile(index)->parameters();
        const UniformRandomSequence standing = ProcessUniformRandom();
        QTest::mouseClick(gallery.tile(index), Qt::LeftButton);
        EXPECT_EQ(frmice.parameters().Cx, tile.Cx);
        EXPECT_EQ(frmice.parameters().Cy, tile.Cy);
        EXPECT_EQ(frmice.Text1->text(), WriteParameterText(tile.Cx, QLocale()));
        EXPECT_EQ(frmice.Text2->text(), WriteParameterText(tile.Cy, QLocale()));
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), *DrawScenePicture(tile, 1, standing)));
        EXPECT_EQ(shown.recipe(), PictureLabel(tile, 1, standing.drawn()));
    }
}

// The grid is drawn off the event thread: the gallery opens and answers before its tiles are drawn, and they then
// show the newest grid asked for, older ones still drawing or waiting dropped, as is one still drawing at a close.
TEST_F(FrmiceExploreTest, TheGridIsDrawnOffTheEventThreadAndTheNewestIsShown)
{
    Frmice frmice;
    frmice.show();
    const UniformRandomSequence standing = ProcessUniformRandom();
    QSignalSpy drawn(&frmice, &Frmice::sceneDrawn);
    frmice.exploring().Variations->trigger();
    VariationsDialog& gallery = *frmice.exploring().variations();
    EXPECT_TRUE(gallery.isVisible());
    EXPECT_TRUE(gallery.drawingGrid());
    EXPECT_TRUE(gallery.tile(0)->picture().isNull());
    // A tile not drawn yet offers nothing.
    QTest::mouseClick(gallery.tile(0), Qt::LeftButton);
    EXPECT_EQ(drawn.count(), 0);
    // Closed while it draws, the grid stops and is not shown; opened again, the gallery draws it anew.
    gallery.close();
    ASSERT_TRUE(gridDrawn(gallery));
    EXPECT_EQ(gallery.gridsShown(), 0);
    EXPECT_TRUE(gallery.tile(0)->picture().isNull());
    frmice.exploring().Variations->trigger();
    EXPECT_TRUE(gallery.drawingGrid());

    gallery.radiusSlider()->setValue(10);
    gallery.againButton()->click();
    gallery.radiusSlider()->setValue(0);
    gallery.againButton()->click();
    ASSERT_TRUE(gridDrawn(gallery));
    EXPECT_EQ(gallery.gridsShown(), 1);
    expectGridAround(gallery, {0.0, 0.0}, 1e-4, true, standing);
    EXPECT_EQ(gallery.cursor().shape(), Qt::ArrowCursor);
}

// A tile's menu, from a right-click or the menu key: "Copia parametri" copies its parameter text, "Aggiungi al
// viaggio" adds its c to the journey dialog's journey, opening the dialog where it is closed.
TEST_F(FrmiceExploreTest, ATilesMenuCopiesItsParameterTextOrAddsItsCToTheJourney)
{
    Frmice frmice;
    frmice.show();
    VariationsDialog& gallery = openGallery(frmice);
    const auto chooseInMenu = [&gallery](int index, const QString& text) {
        VariationTile* tile = gallery.tile(index);
        QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(5, 5), tile->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(tile, &asked);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        const auto action = std::find_if(actions.begin(), actions.end(),
                                         [&text](const QAction* action) { return action->text() == text; });
        ASSERT_NE(action, actions.end()) << text.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(*action).center());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    };
    const auto journeyDialog = [&frmice] {
        return frmice.findChild<JourneyDialog*>(QStringLiteral("JourneyDialog"), Qt::FindDirectChildrenOnly);
    };

    // F1's help has a row for the right click that names every entry of the menu.
    QStringList entries;
    {
        VariationTile* tile = gallery.tile(0);
        QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(5, 5), tile->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(tile, &asked);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (const QAction* action : menu->actions()) {
            entries.append(action->text());
        }
        menu->close();
    }
    ASSERT_FALSE(entries.isEmpty());
    const QList<HelpRow> help = WindowHelpRows(true);
    EXPECT_TRUE(std::any_of(help.begin(), help.end(), [&entries](const HelpRow& row) {
        return row.keys.startsWith(QLatin1String("Tasto destro"))
            && std::all_of(entries.begin(), entries.end(), [&row](const QString& entry) { return row.does.contains(entry); });
    })) << entries.join(QLatin1String(", ")).toStdString();

    chooseInMenu(7, QStringLiteral("Copia parametri"));
    const auto recipe = ReadSceneRecipe(QGuiApplication::clipboard()->text());
    ASSERT_TRUE(recipe.has_value());
    const FractalParameters copied = ParametersOf(*recipe);
    EXPECT_EQ(copied.Cx, gallery.tile(7)->parameters().Cx);
    EXPECT_EQ(copied.Cy, gallery.tile(7)->parameters().Cy);
    EXPECT_EQ(journeyDialog(), nullptr);

    for (const int index : {3, 5}) {
        SCOPED_TRACE(index);
        const std::size_t before = journeyDialog() ? journeyDialog()->journey().keyframes.size() : 0u;
        chooseInMenu(index, QStringLiteral("Aggiungi al viaggio"));
        ASSERT_NE(journeyDialog(), nullptr);
        EXPECT_TRUE(journeyDialog()->isVisible());
        const std::vector<Keyframe> keyframes = journeyDialog()->journey().keyframes;
        const FractalParameters c = gallery.tile(index)->parameters();
        EXPECT_EQ(keyframes.size(), before + 1);
        EXPECT_EQ(std::count_if(keyframes.begin(), keyframes.end(),
                                [&c](const Keyframe& keyframe) { return keyframe.Cx == c.Cx && keyframe.Cy == c.Cy; }),
                  1);
    }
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
    drawGridAgain(gallery);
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
