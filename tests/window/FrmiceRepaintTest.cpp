#include "window/Frmice.h"
#include "window/RepaintPacer.h"
#include "window/SurfaceView.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The scene is watched while it grows, yet the views repaint at most once per frame although the scene yields
// after each of its 501 columns.
namespace {
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};
}

TEST(FrmiceRepaintTest, SceneRepaintsWhileItGrowsAtMostOncePerFrame)
{
    Frmice frmice;
    frmice.show();
    // Past the first frame, so that the first yield shows what was drawn before it.
    QTest::qWait(int(2 * RepaintPacer::FrameInterval.count()));
    const PaintCounter counter(frmice.Picture1);

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(frmice.Command1, Qt::LeftButton);
    const qint64 elapsed = clock.elapsed();
    const int whileDrawing = counter.paints;

    EXPECT_GE(whileDrawing, 1);
    EXPECT_LE(whileDrawing, elapsed / RepaintPacer::FrameInterval.count() + 2);
    // The last columns are handed to the view as well, for the window's event loop to paint.
    EXPECT_FALSE(frmice.Picture1->surface().hasChanges());
}
