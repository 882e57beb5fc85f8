#include "window/Frmice.h"
#include "window/LinkLabel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "window_support/PostedClick.h"

// The cursor is busy from the start of the first drawing to the end of the last nested one, and normal again
// after it.
TEST(FrmiceBusyCursorTest, BusyThroughANestedDrawingAndNormalAfterIt)
{
    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.Check1, Qt::LeftButton); // low quality keeps it short
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    struct Yield {
        int depth;
        bool busy;
    };
    std::vector<Yield> yields;
    // As the window's own hand-over, without its repaints; the nested scene runs at the outer scene's first one.
    frmice.setYieldHook([&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        yields.push_back({frmice.drawingsRunning(), cursor != nullptr && cursor->shape() == Qt::BusyCursor});
        QCoreApplication::processEvents();
    });
    PostClick(frmice.Iceberg);
    QTest::mouseClick(frmice.Iceberg, Qt::LeftButton);
    frmice.setYieldHook({});

    ASSERT_GE(yields.size(), 3u);
    EXPECT_EQ(yields.front().depth, 1);
    EXPECT_EQ(yields[1].depth, 2);
    // The outer scene goes on after the nested one has ended, still busy.
    EXPECT_EQ(yields.back().depth, 1);
    for (const Yield& yield : yields) {
        EXPECT_TRUE(yield.busy);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(frmice.drawingsRunning(), 0);
}

TEST(FrmiceBusyCursorTest, PointingHandOverTheLink)
{
    Frmice frmice;
    EXPECT_EQ(frmice.lblsito->cursor().shape(), Qt::PointingHandCursor);
}
