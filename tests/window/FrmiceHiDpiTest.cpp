#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "fractal/MandelbrotMap.h"
#include "window/DrawingScale.h"
#include "window/Frmice.h"
#include "window/pictures/PictureActions.h"
#include "window/SurfaceView.h"
#include "window/journey/JourneyDialog.h"
#include "window/journey/JourneyPlayer.h"
#include "window/journey/JourneyView.h"
#include "fractal/ScenePictures.h"
#include "surface/UniformRandom.h"
#include "recipe/PictureRecipe.h"
#include "window/RestoreScene.h"
#include "support/PictureComparison.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

#include "support/Pixels.h"

#include <gtest/gtest.h>

#include "window_support/ScriptedWindow.h"
#include "window_support/WindowTestSupport.h"
#include "support/ShortTrip.h"

// On a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2) the window draws its pictures at K = 2 and shows them
// at its logical size; what the user does stays in logical pixels.
namespace {
constexpr int Scale = 2;

// Before the test program's main makes the application, so that the offscreen screen has the ratio.
const bool HiDpiScreen = qputenv("QT_SCALE_FACTOR", "2");

QPoint onView(int x, int y)
{
    return QPoint(x + SurfaceBorder, y + SurfaceBorder);
}

class FrmiceHiDpiTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HiDpiScreen);
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
        RestartUniformRandom();
    }
    void TearDown() override { SetForcedDrawingScale(std::nullopt); }
};

TEST_F(FrmiceHiDpiTest, TheSurfacesAreDrawnAtTwiceTheirSizeAndShownAtTheWindowsSize)
{
    Frmice frmice;
    frmice.show();
    const struct {
        const char* name;
        SurfaceView* view;
        QSize logical;
    } cases[] = {
        {"map", frmice.PicM, QSize(MapSize, MapSize)},
        {"preview", frmice.Pic2, QSize(PreviewSize, PreviewSize)},
        {"scene", frmice.Picture1, QSize(SceneWidth, SceneHeight)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.view->scale(), Scale);
        EXPECT_EQ(QSize(c.view->surface().width(), c.view->surface().height()), c.logical * Scale);
        EXPECT_EQ(c.view->size(), c.logical + QSize(2 * SurfaceBorder, 2 * SurfaceBorder));
        EXPECT_EQ(c.view->drawableArea().size(), c.logical);
        // Shown pixel for pixel: the view's device pixels are the surface's.
        const QImage shown = c.view->grab(c.view->drawableArea()).toImage();
        EXPECT_EQ(shown.size(), c.logical * Scale);
        EXPECT_TRUE(SamePicture(shown.convertToFormat(QImage::Format_RGB32), c.view->surface().snapshot()));
    }
    // The map is drawn from its definition, not enlarged from the 1x picture.
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), MapPictureAt(Scale)));
}

TEST_F(FrmiceHiDpiTest, TheFirstSceneIsWhatTheRendererDrawsAtTwo)
{
    Frmice frmice;
    frmice.show();
    RestartUniformRandom();
    QTest::mouseClick(frmice.Command1, Qt::LeftButton);
    RenderedPictures expected;
    ASSERT_TRUE(RenderPreset(1, expected, Scale));
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), expected.scene));
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), expected.preview));

    // Ctrl+C copies the scene's device pixels, with the ratio that shows them at the window's size.
    frmice.pictureActions().CopyScene->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), expected.scene.size());
    EXPECT_EQ(copied.devicePixelRatio(), double(Scale));
}

TEST_F(FrmiceHiDpiTest, AMapPressIsMappedAsAtOneAndMarksOneLogicalPixel)
{
    Frmice frmice;
    frmice.show();
    const QImage base = frmice.PicM->surface().snapshot();
    const QPoint pixel(109, 59);
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(pixel.x(), pixel.y()));

    const ParameterPoint c = MapToParameter(pixel.x(), pixel.y(), MapSize, MapSize);
    EXPECT_NEAR(frmice.parameters().Cx, c.Cx, 0.5e-5);
    EXPECT_NEAR(frmice.parameters().Cy, c.Cy, 0.5e-5);
    std::vector<QPoint> marker;
    for (int dy = 0; dy < Scale; ++dy) {
        for (int dx = 0; dx < Scale; ++dx) {
            marker.emplace_back(pixel.x() * Scale + dx, pixel.y() * Scale + dy);
        }
    }
    EXPECT_EQ(PixelsUnlike(frmice.PicM->surface().snapshot(), base), marker);
    for (const QPoint& point : marker) {
        EXPECT_EQ(frmice.PicM->surface().pixel(point.x(), point.y()), MapMarker);
    }
}

// A forced scale holds whatever the screen, and a window whose scale changes draws its next pictures at the new
// one while the others stay as they are.
TEST_F(FrmiceHiDpiTest, AForcedScaleAndAChangedOneApplyToTheNextPictures)
{
    SetForcedDrawingScale(1);
    Frmice plain;
    EXPECT_EQ(plain.Picture1->surface().width(), SceneWidth);
    EXPECT_EQ(plain.PicM->surface().width(), MapSize);

    SetForcedDrawingScale(std::nullopt);
    Frmice frmice;
    frmice.show();
    SetForcedDrawingScale(3);
    QTest::mouseClick(frmice.Jul, Qt::LeftButton);
    EXPECT_EQ(frmice.Pic2->scale(), 3);
    EXPECT_EQ(frmice.Pic2->surface().width(), PreviewSize * 3);
    EXPECT_EQ(frmice.Pic2->size(), QSize(PreviewSize, PreviewSize) + QSize(2 * SurfaceBorder, 2 * SurfaceBorder));
    EXPECT_EQ(frmice.Picture1->scale(), Scale);
    EXPECT_EQ(frmice.PicM->scale(), Scale);
}

// Ctrl+S saves the scene as drawn, at its device pixels; a poster keeps its own size, not the window's times its
// scale.
class FrmiceHiDpiSaveTest : public ScriptedWindowTest { };

TEST_F(FrmiceHiDpiSaveTest, SavingKeepsTheDrawnPixelsAndAPosterItsSize)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    frmice.Command1->click();
    dialogs->files = {file("scene.png")};
    QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
    const QImage saved(file("scene.png"));
    EXPECT_EQ(saved.size(), QSize(SceneWidth, SceneHeight) * Scale);
    EXPECT_TRUE(SamePicture(saved.convertToFormat(QImage::Format_RGB32), frmice.Picture1->surface().snapshot()));

    dialogs->scales = {2};
    dialogs->files = {file("poster.png")};
    QSignalSpy ended(&frmice.pictureActions(), &PictureActions::posterEnded);
    frmice.pictureActions().SavePoster->trigger();
    ASSERT_TRUE(ended.wait(120000));
    EXPECT_EQ(QImage(file("poster.png")).size(), QSize(SceneWidth, SceneHeight) * 2);
}

// At K = 2 too, a save after a press on the map keeps the scene drawn, and the file reopened is that picture.
TEST_F(FrmiceHiDpiSaveTest, ASavedSceneIsItsRecordAndReopensAsItself)
{
    frmice.Command4->click(); // so that the saved scene does not begin the sequence
    const std::uint64_t start = ProcessUniformRandom().drawn();
    frmice.Command1->click();
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(74, 60));
    dialogs->files = {file("scene.png")};
    QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
    PictureRecipe saved = ReadPictureRecipe(file("scene.png"));
    ASSERT_TRUE(saved.recipe) << saved.problem.toStdString();
    EXPECT_EQ(saved.recipe->Cx, Presets[0].Cx);
    EXPECT_EQ(saved.recipe->Cy, Presets[0].Cy);
    EXPECT_EQ(saved.recipe->Scale, Scale);
    EXPECT_EQ(saved.recipe->Sequence, start);

    frmice.Command3->click();
    ASSERT_TRUE(frmice.restoring().restoreFromFile(file("scene.png")));
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), QImage(file("scene.png"))));
}
}

// The journey dialog's view plays at the screen's K: its frames are the scenes at K = 2.
TEST_F(FrmiceHiDpiTest, TheJourneyDialogPlaysAtTheScreensScale)
{
    Frmice frmice;
    frmice.show();
    const Journey journey = ShortTrip(5, 10);
    ASSERT_TRUE(OpenJourneyDialog(frmice, journey));
    auto* dialog = frmice.findChild<JourneyDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->player().shownFrame() == 0; }, 30000));
    EXPECT_EQ(dialog->player().screenScale(), Scale);
    auto* view = dialog->findChild<JourneyView*>();
    ASSERT_NE(view, nullptr);
    const std::optional<QImage> still
        = DrawScenePicture(JourneyFrameParameters(journey, journey.keyframes.front()), Scale);
    ASSERT_TRUE(still);
    EXPECT_EQ(view->frame(), *still);
}

// On that screen the dialog plays at K = 2 where frames at K = 2 keep up with the journey; where they do not, it
// plays at K = 1, and its status line says which K it plays at and which the screen asks for while it plays.
// Paused or ended, the line goes and the frame it stopped at is drawn again at the screen's K, as stills are.
TEST_F(FrmiceHiDpiTest, TheJourneyDialogPlaysAtTheScaleThatKeepsUpAndSaysWhich)
{
    const struct {
        const char* name;
        int msAtScreensScale;
        int playedAt;
        bool toItsEnd;
    } cases[] = {{"keeping up", 5, 2, false},
                 {"too slow at the screen's K, paused", 250, 1, false},
                 {"too slow at the screen's K, to its end", 250, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int msAtTwo = c.msAtScreensScale;
        const auto drawFrame = [msAtTwo](const PlayerFrame& asked) -> std::optional<QImage> {
            std::this_thread::sleep_for(std::chrono::milliseconds(asked.scale == 1 ? 5 : msAtTwo));
            QImage picture(SceneWidth * asked.scale, SceneHeight * asked.scale, QImage::Format_RGB32);
            picture.fill(Qt::black);
            return picture;
        };
        JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; }, nullptr, drawFrame);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        Journey journey;
        journey.keyframes = {{-0.641, 0.347}, {-0.2, 0.7}};
        journey.seconds = c.toItsEnd ? 2 : 4;
        journey.fps = 30;
        journey.loop = !c.toItsEnd;
        dialog.setJourney(journey);
        JourneyPlayer& player = dialog.player();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.shownFrame() == 0; }, 30000));
        EXPECT_EQ(player.screenScale(), Scale);
        auto* view = dialog.findChild<JourneyView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->frame().width(), Scale * SceneWidth) << "the still";

        QSignalSpy shown(&player, &JourneyPlayer::frameShown);
        auto* play = dialog.findChild<QPushButton*>(QStringLiteral("Play"));
        ASSERT_NE(play, nullptr);
        QTest::mouseClick(play, Qt::LeftButton);
        // Beyond the frames that measure the pace.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return shown.size() >= 2 * JourneyPlayer::MostDrawingsAtOnce + 8
                    && view->frame().width() == c.playedAt * SceneWidth;
            },
            30000));
        EXPECT_EQ(player.playingScale(), c.playedAt);
        const QLabel& status = *dialog.findChild<QLabel*>(QStringLiteral("FrameC"));
        EXPECT_EQ(status.text().contains(QStringLiteral("riproduzione a K = 1 (lo schermo chiede 2)")), c.playedAt == 1)
            << status.text().toStdString();
        if (c.toItsEnd) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, 30000));
            EXPECT_EQ(play->text(), QStringLiteral("Riproduci"));
        } else {
            QTest::mouseClick(play, Qt::LeftButton);
            EXPECT_FALSE(player.isPlaying());
        }
        const int stoppedAt = player.shownFrame();
        EXPECT_FALSE(status.text().contains(QStringLiteral("riproduzione a K"))) << status.text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->frame().width() == Scale * SceneWidth; }, 30000))
            << "the still left at K = " << view->frame().width() / SceneWidth;
        EXPECT_EQ(player.shownFrame(), stoppedAt);
        EXPECT_FALSE(status.text().contains(QStringLiteral("riproduzione a K"))) << status.text().toStdString();
    }
}
