#include "fractal/FractalParameters.h"
#include "surface/UniformRandom.h"
#include "window/Frmice.h"
#include "window/SurfaceView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/PictureComparison.h"
#include "support/LibraryPictures.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include "window_support/WindowTestSupport.h"

// "Guarda crescere" slows the scene to about two seconds and changes none of its pixels; off, as at start, the
// scene goes at full speed.
TEST(FrmiceGrowthPaceTest, PacedSceneTakesAboutTwoSecondsAndIsTheSameScene)
{
    const QImage expected = LibraryPictures(WithC(0.0, 0.0)).scene;
    Frmice frmice;
    frmice.show();
    auto* pace = frmice.findChild<QAction*>(QStringLiteral("GrowthPaceAction"));
    ASSERT_NE(pace, nullptr);
    EXPECT_EQ(pace->text(), QStringLiteral("Guarda crescere"));
    EXPECT_TRUE(pace->isCheckable());
    EXPECT_FALSE(pace->isChecked());

    pace->setChecked(true);
    RestartUniformRandom();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    const qint64 paced = clock.elapsed();
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), expected));
    EXPECT_GE(paced, 1900);

#ifndef ICEBERG_SANITIZED // there, a scene at full speed may itself take two seconds
    // Unchecked while a scene is under way, the rest of it goes at full speed.
    RestartUniformRandom();
    QTimer::singleShot(300, pace, [pace] { pace->setChecked(false); });
    clock.start();
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    EXPECT_LT(clock.elapsed(), paced);
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), expected));
#endif
}
