#include "surface/BasePictures.h"
#include "window/Frmice.h"
#include "window/SurfaceView.h"
#include "fractal/JuliaPreview.h"
#include "fractal/MandelbrotMap.h"
#include "fractal/ParameterText.h"
#include "window/explore/MapLens.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <optional>

#include <gtest/gtest.h>

#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// A press on the map moves the one yellow marker there and sets c from the press, rounded to five decimals by
// the fields; it draws nothing else. A drag does the same at every pixel the pointer reaches and draws the
// preview as it goes; an arrow key moves the marker by one pixel as a press there would.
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

// What a press at the pixel gives in a window of its own, after a press before it if given: the fields' texts and
// c. A field whose text stays the same keeps c's part unrounded.
struct PressOutcome {
    QString cx;
    QString cy;
    double Cx;
    double Cy;
};

PressOutcome pressedAt(std::optional<QPoint> before, QPoint pixel)
{
    Frmice frmice;
    frmice.show();
    if (before) {
        QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(before->x(), before->y()));
    }
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(pixel.x(), pixel.y()));
    return {frmice.Text1->text(), frmice.Text2->text(), frmice.parameters().Cx, frmice.parameters().Cy};
}

void expectAsPressedAt(Frmice& frmice, std::optional<QPoint> before, QPoint pixel)
{
    const PressOutcome press = pressedAt(before, pixel);
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), mapWithMarkers({pixel})));
    EXPECT_EQ(frmice.Text1->text(), press.cx);
    EXPECT_EQ(frmice.Text2->text(), press.cy);
    EXPECT_EQ(frmice.parameters().Cx, press.Cx);
    EXPECT_EQ(frmice.parameters().Cy, press.Cy);
}

QImage previewFor(const FractalParameters& parameters)
{
    DrawingSurface preview = MakePreviewSurface();
    DrawJuliaPreview(preview, parameters);
    return preview.snapshot();
}

void moveHeld(SurfaceView* view, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, position, view->mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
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

TEST(FrmiceMapTest, ADragCarriesTheMarkerAndDrawsThePreviewAsItGoes)
{
    Frmice frmice;
    frmice.show();
    const QImage scene = frmice.Picture1->surface().snapshot();
    QTest::mousePress(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(20, 30));
    const QImage black = frmice.Pic2->surface().snapshot();
    struct Step {
        QPoint pointer; // on the view
        QPoint pixel; // where the marker goes
        bool blackPreview; // c far outside the Mandelbrot set
    };
    const Step steps[] = {
        {onView(100, 50), {100, 50}, false},
        {onView(60, 75), {60, 75}, false},
        {QPoint(400, -30), {148, 0}, true}, // beyond the map, kept to its corner
    };
    QPoint before(20, 30);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "(" << step.pixel.x() << ", " << step.pixel.y() << ")");
        moveHeld(frmice.PicM, step.pointer);
        expectAsPressedAt(frmice, before, step.pixel);
        before = step.pixel;
        EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), previewFor(frmice.parameters())));
        EXPECT_EQ(SamePicture(frmice.Pic2->surface().snapshot(), black), step.blackPreview);
        EXPECT_FALSE(frmice.Pic2->surface().hasChanges());
    }
    QTest::mouseRelease(frmice.PicM, Qt::LeftButton, Qt::NoModifier, QPoint(400, -30));
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));

    // A press without a move, and moves without a button, draw no preview.
    const QImage dragged = frmice.Pic2->surface().snapshot();
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(10, 10));
    QTest::mouseMove(frmice.PicM, onView(90, 90));
    expectAsPressedAt(frmice, QPoint(148, 0), {10, 10});
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), dragged));
}

// The preview that a drag to the pixel draws in a window of its own, pressed first where given, else beside it.
QImage previewDraggedTo(std::optional<QPoint> press, QPoint pixel)
{
    Frmice frmice;
    frmice.show();
    const QPoint start = press.value_or(pixel + QPoint(pixel.x() > 0 ? -1 : 1, 0));
    QTest::mousePress(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(start.x(), start.y()));
    moveHeld(frmice.PicM, onView(pixel.x(), pixel.y()));
    QTest::mouseRelease(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(pixel.x(), pixel.y()));
    return frmice.Pic2->surface().snapshot();
}

TEST(FrmiceMapTest, AnArrowKeyMovesTheMarkerOnePixelAndDrawsThePreviewAsADragWould)
{
    struct Case {
        const char* name;
        std::optional<QPoint> press;
        Qt::Key key;
        QPoint pixel;
    };
    const Case cases[] = {
        // Near the set, where the preview shows something: the press drew none.
        {"left", QPoint(100, 60), Qt::Key_Left, {99, 60}},
        {"right", QPoint(100, 60), Qt::Key_Right, {101, 60}},
        {"up", QPoint(100, 60), Qt::Key_Up, {100, 59}},
        {"down", QPoint(100, 60), Qt::Key_Down, {100, 61}},
        {"far from the set", QPoint(30, 40), Qt::Key_Right, {31, 40}},
        {"at the left edge", QPoint(0, 5), Qt::Key_Left, {0, 5}},
        {"at the bottom edge", QPoint(148, 148), Qt::Key_Down, {148, 148}},
        // c = 0 lies at (119.2, 74.5) of the 149-pixel map.
        {"without a marker, from c", std::nullopt, Qt::Key_Right, {120, 74}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frmice frmice;
        frmice.show();
        frmice.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
        if (c.press) {
            QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(c.press->x(), c.press->y()));
        }
        frmice.PicM->setFocus();
        QTest::keyClick(frmice.PicM, c.key);
        expectAsPressedAt(frmice, c.press, c.pixel);
        const QImage preview = frmice.Pic2->surface().snapshot();
        EXPECT_TRUE(SamePicture(preview, previewDraggedTo(c.press, c.pixel)));
        EXPECT_TRUE(SamePicture(preview, previewFor(frmice.parameters())));
        EXPECT_EQ(QApplication::focusWidget(), frmice.PicM);
    }

    // Elsewhere the arrows leave the map alone.
    Frmice frmice;
    frmice.show();
    frmice.Pic2->setFocus();
    QTest::keyClick(frmice.Pic2, Qt::Key_Right);
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), MapPicture()));
}

// The lens: the wheel and the keys zoom, the right and the middle button pan a zoomed map, a right double-click or 0
// shows the whole map again; a zoomed map is drawn from its definition, a press maps through it, and the marker
// follows c, at the edge when c is beyond the view. On the whole map nothing is as it was not before.
namespace {
void turnWheel(SurfaceView* view, QPoint position, int eighths)
{
    QWheelEvent wheel(position, view->mapToGlobal(position), QPoint(), QPoint(0, eighths), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}

QImage zoomedMapWithMarkers(const MapView& view, std::initializer_list<QPoint> markers)
{
    QImage expected = RenderMandelbrotMap(MapSize, 1, view).convertToFormat(QImage::Format_RGB32);
    for (const QPoint& marker : markers) {
        expected.setPixel(marker, MapMarker.argb());
    }
    return expected;
}

int markerPixels(const QImage& map, QRect within)
{
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            count += map.pixel(x, y) == MapMarker.argb();
        }
    }
    return count;
}
}

TEST(FrmiceMapTest, TheWheelZoomsAroundThePointerAndAPressMapsThroughTheZoom)
{
    Frmice frmice;
    frmice.show();
    turnWheel(frmice.PicM, onView(40, 100), 120);
    const MapView once = MapView{}.zoomedAround(40, 100, MapSize, MapLens::StepFactor);
    turnWheel(frmice.PicM, onView(40, 100), 240);
    const MapView view = once.zoomedAround(40, 100, MapSize, MapLens::StepFactor * MapLens::StepFactor);
    ASSERT_EQ(frmice.lens().view().span, view.span);
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), zoomedMapWithMarkers(view, {})));
    EXPECT_TRUE(frmice.PicM->toolTip().contains(QStringLiteral("ingrandita")));

    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(130, 20));
    const ParameterPoint c = view.toParameter(130, 20, MapSize);
    EXPECT_EQ(frmice.Text1->text(), WriteParameterText(c.Cx, QLocale()));
    EXPECT_EQ(frmice.Text2->text(), WriteParameterText(c.Cy, QLocale()));
    // Five decimals are finer than this zoom's pixels: c is what the fields read.
    EXPECT_EQ(frmice.parameters().Cx, *ReadParameterText(frmice.Text1->text(), QLocale()));
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), zoomedMapWithMarkers(view, {{130, 20}})));

    // Turned back, the map is the map picture again, with the marker where the press on the whole map lies.
    turnWheel(frmice.PicM, onView(0, 0), -360);
    EXPECT_TRUE(frmice.lens().view().isWhole());
    const auto [x, y] = ParameterToMap(c, MapSize, MapSize);
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), mapWithMarkers({QPoint(int(x), int(y))})));
}

TEST(FrmiceMapTest, TheKeysZoomAndZeroShowsTheWholeMap)
{
    Frmice frmice;
    frmice.show();
    frmice.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(74, 74));
    frmice.PicM->setFocus();
    const double middle = MapSize / 2.0;
    const MapView in = MapView{}.zoomedAround(middle, middle, MapSize, MapLens::StepFactor);
    struct Step {
        Qt::Key key;
        MapView view;
    };
    const Step steps[] = {
        {Qt::Key_Plus, in},
        {Qt::Key_Plus, in.zoomedAround(middle, middle, MapSize, MapLens::StepFactor)},
        {Qt::Key_Minus, in.zoomedAround(middle, middle, MapSize, MapLens::StepFactor)
                            .zoomedAround(middle, middle, MapSize, 1.0 / MapLens::StepFactor)},
        {Qt::Key_0, MapView{}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.view.span);
        QTest::keyClick(frmice.PicM, step.key);
        EXPECT_DOUBLE_EQ(frmice.lens().view().span, step.view.span);
        EXPECT_DOUBLE_EQ(frmice.lens().view().left, step.view.left);
        EXPECT_DOUBLE_EQ(frmice.lens().view().top, step.view.top);
    }
    // The whole map is exactly the one at start, its marker the press's.
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), mapWithMarkers({{74, 74}})));
    EXPECT_EQ(frmice.PicM->toolTip().contains(QStringLiteral("ingrandita")), false);
}

TEST(FrmiceMapTest, TheRightOrMiddleButtonPansAZoomedMapAndLeavesC)
{
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Frmice frmice;
        frmice.show();
        turnWheel(frmice.PicM, onView(74, 74), 3 * 120);
        const MapView zoomed = frmice.lens().view();
        QTest::mousePress(frmice.PicM, button, Qt::NoModifier, onView(50, 60));
        QMouseEvent move(QEvent::MouseMove, onView(70, 50), frmice.PicM->mapToGlobal(onView(70, 50)), Qt::NoButton,
                         button, Qt::NoModifier);
        QApplication::sendEvent(frmice.PicM, &move);
        QTest::mouseRelease(frmice.PicM, button, Qt::NoModifier, onView(70, 50));

        const MapView panned = zoomed.panned(20, -10, MapSize);
        EXPECT_EQ(frmice.lens().view().left, panned.left);
        EXPECT_EQ(frmice.lens().view().top, panned.top);
        EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), zoomedMapWithMarkers(panned, {})));
        EXPECT_EQ(frmice.parameters().Cx, 0.0);
        EXPECT_EQ(frmice.Text1->text(), QStringLiteral("0"));
    }

    // A right double-click shows the whole map again; on the whole map a right press chooses c as ever.
    Frmice frmice;
    frmice.show();
    turnWheel(frmice.PicM, onView(74, 74), 120);
    QTest::mouseDClick(frmice.PicM, Qt::RightButton, Qt::NoModifier, onView(30, 30));
    EXPECT_TRUE(frmice.lens().view().isWhole());
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), MapPicture()));
    EXPECT_EQ(frmice.Text1->text(), QStringLiteral("0"));
    QTest::mouseClick(frmice.PicM, Qt::RightButton, Qt::NoModifier, onView(30, 30));
    expectAsPressedAt(frmice, std::nullopt, {30, 30});
}

TEST(FrmiceMapTest, TheMarkerFollowsCAtEveryZoomAndPointsFromTheEdgeWhenCIsBeyond)
{
    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(60, 50));
    const ParameterPoint c = MapToParameter(60, 50, MapSize, MapSize);
    // Zoomed around c's own pixel, the marker stays on it.
    turnWheel(frmice.PicM, onView(60, 50), 2 * 120);
    const auto [x, y] = frmice.lens().view().toMap(c, MapSize);
    EXPECT_TRUE(
        SamePicture(frmice.PicM->surface().snapshot(), zoomedMapWithMarkers(frmice.lens().view(), {QPoint(int(x), int(y))})));

    // Zoomed far to the left of c: an arrowhead on the right edge, nothing inside.
    frmice.lens().setView(MapView{-1.9, 0.1, 0.1});
    const QImage map = frmice.PicM->surface().snapshot();
    EXPECT_GE(markerPixels(map, QRect(MapSize - 8, 0, 8, MapSize)), 5);
    EXPECT_EQ(markerPixels(map, QRect(0, 0, MapSize - 8, MapSize)), 0);
    // ... and above it, on the bottom edge.
    frmice.lens().setView(MapView{-0.7, 1.2, 0.1});
    const QImage below = frmice.PicM->surface().snapshot();
    EXPECT_GE(markerPixels(below, QRect(0, MapSize - 8, MapSize, 8)), 5);
    EXPECT_EQ(markerPixels(below, QRect(0, 0, MapSize, MapSize - 8)), 0);
}

TEST(FrmiceMapTest, WhereAPixelIsFinerThanTheFieldsThePressKeepsItsExactC)
{
    Frmice frmice;
    frmice.show();
    frmice.lens().setView(MapView{-0.75, 0.1, 1e-4});
    ASSERT_TRUE(MapPixelFinerThanFields(frmice.lens().view()));
    EXPECT_TRUE(frmice.PicM->toolTip().contains(QStringLiteral("cinque decimali")));
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, onView(100, 40));
    const ParameterPoint c = frmice.lens().view().toParameter(100, 40, MapSize);
    EXPECT_EQ(frmice.parameters().Cx, c.Cx);
    EXPECT_EQ(frmice.parameters().Cy, c.Cy);
    EXPECT_EQ(frmice.Text1->text(), WriteParameterText(c.Cx, QLocale()));
    EXPECT_NE(*ReadParameterText(frmice.Text1->text(), QLocale()), c.Cx);
}
