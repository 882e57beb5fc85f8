#include "surface/BasePictures.h"
#include "engine/ColumnDrawing.h"
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/IcebergScene.h"
#include "fractal/JuliaPreview.h"
#include "fractal/ParameterText.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/ClickDrawing.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "window_support/PostedClick.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// Clicks that pile up while a scene draws are all handled, each inside the drawing of the one before as deep as
// the window's bound (deeper ones are dropped), and the window ends where the last drawn of them leaves it,
// with every interrupted drawing finished on top.
namespace {
// The clicks are posted to the controls. Under the GLib dispatcher a nested yield hands on posted events only
// once something new has been posted, so a queue of them nests three drawings deep and is then worked off in
// turn; the plain Unix dispatcher hands every waiting one to each yield, as the window system's input queue
// does for a user's clicks. Set before main creates the application.
[[maybe_unused]] const bool UnixDispatcher = qputenv("QT_NO_GLIB", "1");

constexpr int BurstClicks = 200;
constexpr int StormPresses = 1000;

// The Iceberg button from a fresh start through the library, with every waiting click handled at the next yield,
// each to its end, as the window handles them; a click that would nest deeper than the window's bound is
// dropped.
struct Burst {
    WindowSurfaces surfaces;
    FractalParameters parameters{0.0, 0.0, LowQualityStep};
};

Burst drawBurst(const std::vector<DrawingClick>& burst)
{
    Burst drawn;
    std::deque<DrawingClick> waiting(burst.begin(), burst.end());
    int running = 0;
    std::function<void()> yield;
    const auto draw = [&](DrawingClick click) {
        if (running == DrawingPriority::InnermostWindowDrawing) {
            return;
        }
        ++running;
        DrawClick(click, drawn.parameters, drawn.surfaces.preview, drawn.surfaces.scene, yield);
        --running;
    };
    yield = [&] {
        while (!waiting.empty()) {
            const DrawingClick click = waiting.front();
            waiting.pop_front();
            draw(click);
        }
    };
    RestartUniformRandom();
    draw(IcebergClick);
    return drawn;
}

QPushButton* buttonOf(Frmice& frmice, DrawingClick click)
{
    return click == IcebergClick ? frmice.Iceberg : frmice.presetButtons()[std::size_t(click - 1)];
}

std::vector<QPushButton*> drawingButtons(Frmice& frmice)
{
    std::vector<QPushButton*> buttons{frmice.Iceberg};
    for (QPushButton* preset : frmice.presetButtons()) {
        buttons.push_back(preset);
    }
    return buttons;
}

// How many clicks of the given buttons are being handled at once, at its highest.
class NestingDepth {
public:
    explicit NestingDepth(const std::vector<QPushButton*>& buttons)
    {
        for (QPushButton* button : buttons) {
            // Pressed comes before the click's handler starts; clicked, connected after the window's own
            // handler, comes once that handler has returned.
            QObject::connect(button, &QPushButton::pressed, [this] { deepest_ = std::max(deepest_, ++running_); });
            QObject::connect(button, &QPushButton::clicked, [this] { --running_; });
        }
    }
    int deepest() const { return deepest_; }
    int running() const { return running_; }

private:
    int running_ = 0;
    int deepest_ = 0;
};
}

TEST(FrmiceLoadTest, BurstOfClicksDuringASceneNestsUpToTheBoundAndDropsTheRest)
{
    // Presets and Iceberg at random, the last clicks too deep to be drawn. At low quality, which keeps the scenes
    // short.
    std::mt19937 random(BurstClicks);
    std::uniform_int_distribution<DrawingClick> anyButton(IcebergClick, 5);
    std::vector<DrawingClick> burst(BurstClicks - 1);
    std::generate(burst.begin(), burst.end(), [&] { return anyButton(random); });
    burst.push_back(4);
    // The window's fields are in the C locale here.
    const DefaultLocale locale(QLocale::c());
    const Burst expected = drawBurst(burst);

    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.Check1, Qt::LeftButton);
    ASSERT_EQ(frmice.parameters().GridStep, LowQualityStep);
    NestingDepth depth(drawingButtons(frmice));
    RestartUniformRandom();
    for (const DrawingClick click : burst) {
        PostClick(buttonOf(frmice, click));
    }
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);

    // The outer scene and the clicks of the burst, each inside the one before, as deep as the bound; the clicks
    // past it are handled inside the deepest drawing, and dropped.
    EXPECT_EQ(depth.deepest(), DrawingPriority::InnermostWindowDrawing + 1);
    EXPECT_EQ(depth.running(), 0);
    EXPECT_EQ(frmice.drawingsRunning(), 0);
    EXPECT_EQ(frmice.parameters().Cx, expected.parameters.Cx);
    EXPECT_EQ(frmice.parameters().Cy, expected.parameters.Cy);
    EXPECT_EQ(frmice.parameters().GridStep, LowQualityStep);
    EXPECT_EQ(frmice.Text1->text(), WriteParameterText(expected.parameters.Cx, QLocale::c()));
    EXPECT_EQ(frmice.Text2->text(), WriteParameterText(expected.parameters.Cy, QLocale::c()));
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), expected.surfaces.preview.snapshot()));
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), expected.surfaces.scene.snapshot()));
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), MapPicture()));
}

TEST(FrmiceLoadTest, MapPressStormDuringASceneEndsWithTheLastPress)
{
    // Presses anywhere on the map, the last at a pixel whose c is known.
    std::mt19937 random(StormPresses);
    std::uniform_int_distribution<int> anyPixel(0, MapSize - 1);
    std::vector<QPoint> presses(StormPresses - 1);
    std::generate(presses.begin(), presses.end(), [&] { return QPoint(anyPixel(random), anyPixel(random)); });
    const QPoint last(74, 60);
    presses.push_back(last);

    // Every press waits for the scene's first yield; the columns after it use the c of the last one.
    WindowSurfaces expected;
    FractalParameters parameters;
    int yields = 0;
    const auto lastPressAtFirstYield = [&] {
        if (++yields == 1) {
            parameters.Cx = -0.75839;
            parameters.Cy = 0.24329;
        }
    };
    RestartUniformRandom();
    DrawClick(IcebergClick, parameters, expected.preview, expected.scene, lastPressAtFirstYield);
    SetPoint(expected.map, float(last.x()), float(last.y()));

    const DefaultLocale locale(QLocale::c());
    Frmice frmice;
    frmice.show();
    RestartUniformRandom();
    for (const QPoint& press : presses) {
        PostClickAt(frmice.PicM, QPointF(press + QPoint(SurfaceBorder, SurfaceBorder)));
    }
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);

    EXPECT_EQ(frmice.parameters().Cx, -0.75839);
    EXPECT_EQ(frmice.parameters().Cy, 0.24329);
    EXPECT_EQ(frmice.Text1->text(), QStringLiteral("-0.75839"));
    EXPECT_EQ(frmice.Text2->text(), QStringLiteral("0.24329"));
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), expected.map.snapshot()));
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), expected.scene.snapshot()));
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), expected.preview.snapshot()));
}
