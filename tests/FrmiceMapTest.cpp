#include "surface/BasePictures.h"
#include "window/Frmice.h"
#include "window/SurfaceView.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// A press on the map moves the one yellow marker there and sets c from the press, rounded to five decimals by
// the fields; it draws nothing else.
namespace {
QPoint onView(int x, int y)
{
    return QPoint(x + SurfaceBorder, y + SurfaceBorder);
}

// The map picture with the marker pixels that should be on it.
QImage mapWithMarkers(std::initializer_list<QPoint> markers)
{
    QImage expected = MapPicture().convertToFormat(QImage::Format_RGB32);
    for (const QPoint& marker : markers) {
        expected.setPixel(marker, MapMarker.argb());
    }
    return expected;
}
}

TEST(FrmiceMapTest, PressSetsTheMarkerAndTheRoundedParameters)
{
    struct Case {
        QPoint pixel;
        Qt::MouseButton button;
        const char* cxText;
        const char* cyText;
        double cx;
        double cy;
    };
    const Case cases[] = {
        {{0, 0}, Qt::LeftButton, "-2.00000", "1.25000", -2.0, 1.25},
        // The divisor is the width 149, not the last pixel 148.
        {{148, 148}, Qt::RightButton, "0.48322", "-1.23322", 0.48322, -1.23322},
        {{74, 60}, Qt::MiddleButton, "-0.75839", "0.24329", -0.75839, 0.24329},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cxText);
        Frmice frmice;
        frmice.show();
        const QImage scene = frmice.Picture1->surface().snapshot();
        const QImage preview = frmice.Pic2->surface().snapshot();

        QTest::mouseClick(frmice.PicM, c.button, Qt::NoModifier, onView(c.pixel.x(), c.pixel.y()));

        EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), mapWithMarkers({c.pixel})));
        EXPECT_EQ(frmice.PicM->grab().toImage().pixelColor(onView(c.pixel.x(), c.pixel.y())), QColor(255, 255, 0));
        EXPECT_EQ(frmice.Text1->text().toStdString(), c.cxText);
        EXPECT_EQ(frmice.Text2->text().toStdString(), c.cyText);
        EXPECT_EQ(frmice.parameters().Cx, c.cx);
        EXPECT_EQ(frmice.parameters().Cy, c.cy);
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));
        EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), preview));
        // The marker was handed to the view, not left for some later drawing to show.
        EXPECT_FALSE(frmice.PicM->surface().hasChanges());
    }
}

TEST(FrmiceMapTest, OnlyTheLastPressLeavesAMarker)
{
    struct Case {
        const char* name;
        QPoint first;
        QPoint second;
    };
    const Case cases[] = {
        {"same pixel", {30, 40}, {30, 40}},
        {"another pixel", {30, 40}, {140, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frmice frmice;
        frmice.show();
        QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(c.first.x(), c.first.y()));
        QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(c.second.x(), c.second.y()));
        EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), mapWithMarkers({c.second})));
    }
}

// A field whose text stays the same is not read again: the parameter keeps the value just computed.
TEST(FrmiceMapTest, UnchangedFieldTextKeepsTheComputedValue)
{
    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(10, 20));
    ASSERT_EQ(frmice.parameters().Cx, -1.83221);
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(10, 30));

    EXPECT_EQ(frmice.Text1->text(), QStringLiteral("-1.83221"));
    EXPECT_EQ(frmice.parameters().Cx, -2.0 + 25.0 / 149.0);
    EXPECT_NE(frmice.parameters().Cx, -1.83221);
    EXPECT_EQ(frmice.Text2->text(), QStringLiteral("0.74664"));
    EXPECT_EQ(frmice.parameters().Cy, 0.74664);
}

TEST(FrmiceMapTest, PressesOnTheBorderAreIgnored)
{
    // Not (0, 0): QTest reads a null point as the centre.
    const QPoint borderPoints[] = {{0, 1}, {1, 80}, {152, 152}, {80, 151}};
    for (const QPoint& point : borderPoints) {
        SCOPED_TRACE(testing::Message() << "(" << point.x() << ", " << point.y() << ")");
        Frmice frmice;
        frmice.show();
        QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), MapPicture()));
        EXPECT_EQ(frmice.parameters().Cx, 0.0);
        EXPECT_EQ(frmice.parameters().Cy, 0.0);
        EXPECT_EQ(frmice.Text1->text(), QStringLiteral("0"));
    }
}
