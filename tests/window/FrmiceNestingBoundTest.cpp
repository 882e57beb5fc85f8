#include "engine/ColumnDrawing.h"
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "surface/BasePictures.h"
#include "fractal/IcebergScene.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include "window_support/PostedClick.h"

// The plain Unix dispatcher hands every waiting event to each yield, as the window system's input queue does
// for a held key; under GLib's a queue of posted events nests only a few drawings deep. Set before main creates
// the application.
[[maybe_unused]] static const bool UnixDispatcher = qputenv("QT_NO_GLIB", "1");

// A held Enter key during a slow scene: thousands of presses wait, each would draw a scene inside the one before
// and overflow the stack. Drawings nest as deep as the bound; the presses past it are dropped, and the drawings
// under them all go on to their ends.
TEST(FrmiceNestingBoundTest, FiveThousandPressesDuringASceneNestAsDeepAsTheBound)
{
    constexpr int Presses = 5000;
    int yieldsPerScene = 0;
    DrawingSurface scene = MakeSceneSurface();
    DrawIcebergScene(scene, FractalParameters{}, WindowContext([&] { ++yieldsPerScene; }));
    ASSERT_GT(yieldsPerScene, 100);

    Frmice frmice;
    frmice.show();

    int yields = 0;
    int deepest = 0;
    frmice.setYieldHook([&] {
        ++yields;
        deepest = std::max(deepest, frmice.drawingsRunning());
        QCoreApplication::processEvents();
    });
    for (int press = 0; press < Presses; ++press) {
        QCoreApplication::postEvent(frmice.Text1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(frmice.Text1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    }
    // A preset after them comes too deep as well: dropped whole, c stays.
    PostClick(frmice.Command2);
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    frmice.setYieldHook({});

    EXPECT_EQ(deepest, DrawingPriority::InnermostWindowDrawing);
    EXPECT_EQ(frmice.drawingsRunning(), 0);
    // Every drawing that started went on to its last column.
    EXPECT_EQ(yields, DrawingPriority::InnermostWindowDrawing * yieldsPerScene);
    EXPECT_EQ(frmice.parameters().Cx, 0.0);
    EXPECT_EQ(frmice.parameters().Cy, 0.0);
}
