/*
 * Pins down how the window looks and is laid out: geometry, names, texts, fonts, colours, borders
 * and Tab order. One table of controls with their expected values serves both the overlap test and
 * the test of names and faces. The colour and border tests grab widgets into images and read
 * single pixels, so they see what is painted and not just what the palette says. The last test
 * renders the map at a pixel ratio of 2 and compares it with the surface block by block.
 */
#include "surface/BasePictures.h"
#include "window/Frmice.h"
#include "window/LinkLabel.h"
#include "window/SiteLink.h"
#include "window/SurfaceView.h"
#include "window/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

namespace {
// Default stands for the font the application gives to that class of widget; the other two are
// spelled out where the faces are checked.
enum class Face { Default, CourierBold, Verdana };

// One row of the table. The widget belongs to the window, so a row must not outlive the Frmice it
// was made from.
struct Control {
    QWidget* widget;
    const char* name;
    std::optional<QString> text; // none for the surfaces
    Face face;
};

// The texts are those of a new window, hence "0" in both fields. Label5 has to come before Label3:
// the overlap test visits pairs in table order and looks for its one exception in that order.
std::vector<Control> controls(Frmice& frmice)
{
    return {
        {frmice.PicM, "PicM", std::nullopt, Face::Default},
        {frmice.Pic2, "Pic2", std::nullopt, Face::Default},
        {frmice.Picture1, "Picture1", std::nullopt, Face::Default},
        {frmice.Label1, "Label1", QString::fromUtf8("Cx="), Face::CourierBold},
        {frmice.Text1, "Text1", QString::fromUtf8("0"), Face::Default},
        {frmice.Label2, "Label2", QString::fromUtf8("Cy="), Face::CourierBold},
        {frmice.Text2, "Text2", QString::fromUtf8("0"), Face::Default},
        {frmice.Label5, "Label5", QString::fromUtf8("Qualità alta"), Face::CourierBold},
        {frmice.Check1, "Check1", QString::fromUtf8("Check1"), Face::Default},
        {frmice.Label3, "Label3", QString::fromUtf8("Tutte le informazioni sul sito"), Face::Verdana},
        {frmice.lblsito, "lblsito", SiteHost(), Face::Verdana},
        {frmice.Jul, "Jul", QString::fromUtf8("Julia"), Face::CourierBold},
        {frmice.Iceberg, "Iceberg", QString::fromUtf8("Iceberg"), Face::CourierBold},
        {frmice.Command1, "Command1", QString::fromUtf8("1"), Face::CourierBold},
        {frmice.Command2, "Command2", QString::fromUtf8("2"), Face::CourierBold},
        {frmice.Command3, "Command3", QString::fromUtf8("3"), Face::CourierBold},
        {frmice.Command4, "Command4", QString::fromUtf8("4"), Face::CourierBold},
        {frmice.Command5, "Command5", QString::fromUtf8("5"), Face::CourierBold},
        {frmice.Command6, "Command6", QString::fromUtf8("END"), Face::CourierBold},
    };
}

// The coordinates are pixels of the image, which match the widget's own at a pixel ratio of 1.
QColor pixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}
}

// What the placement must give: drawable areas of the pictures' sizes, every control inside the client area and
// clear of every other one, so that each can be seen and pressed whole.
TEST(FrmiceLayoutTest, SurfacesHaveTheirDrawableAreasAndNoControlsOverlapInsideTheWindow)
{
    Frmice frmice;
    frmice.show();
    EXPECT_EQ(frmice.PicM->drawableArea().size(), QSize(149, 149));
    EXPECT_EQ(frmice.Pic2->drawableArea().size(), QSize(149, 149));
    EXPECT_EQ(frmice.Picture1->drawableArea().size(), QSize(613, 445));

    const std::vector<Control> all = controls(frmice);
    // The client area covers columns 0 to 791 and rows 0 to 512; a control may touch its edge but
    // not pass it.
    const QRect client(QPoint(0, 0), QSize(792, 513));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        const QRect placed = all[i].widget->geometry();
        EXPECT_FALSE(placed.isEmpty());
        EXPECT_TRUE(client.contains(placed))
            << "at " << placed.x() << ", " << placed.y() << " size " << placed.width() << " x " << placed.height();
        // Starting at i + 1 meets each pair once and never compares a control with itself: 19
        // controls make 171 pairs.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const QRect other = all[j].widget->geometry();
            // The design lets the quality caption's last row and the static text's first share row 464.
            if (all[i].widget == frmice.Label5 && all[j].widget == frmice.Label3) {
                // Exactly one shared row is accepted: moving the two apart fails as surely as a
                // deeper overlap.
                EXPECT_EQ(placed.intersected(other).height(), 1);
                continue;
            }
            EXPECT_FALSE(placed.intersects(other)) << "overlaps " << all[j].name;
        }
    }
}

TEST(FrmiceLayoutTest, EveryControlHasItsNameTextAndFace)
{
    Frmice frmice;
    frmice.show();
    for (const Control& control : controls(frmice)) {
        SCOPED_TRACE(control.name);
        // The object name must lead to this very widget, as other tests and focus checks identify
        // controls by name.
        EXPECT_EQ(frmice.findChild<QWidget*>(QString::fromLatin1(control.name)), control.widget);
        if (control.text) {
            // Labels, fields, buttons and the check box all have a "text" property, so one line
            // reads them without a cast.
            EXPECT_EQ(control.widget->property("text").toString(), *control.text);
        }
        const QFont font = control.widget->font();
        switch (control.face) {
        case Face::Default:
            EXPECT_EQ(font, QApplication::font(control.widget));
            break;
        case Face::CourierBold:
            // This is the family asked for, not the one the system may substitute, so the test
            // does not need the font installed. With an empty list value(0) gives an empty string,
            // and the check fails without a crash.
            EXPECT_EQ(font.families().value(0), QStringLiteral("Courier"));
            // A size in pixels does not change with the screen's resolution; a font set in points
            // would give -1 here.
            EXPECT_EQ(font.pixelSize(), 13);
            EXPECT_TRUE(font.bold());
            break;
        case Face::Verdana:
            EXPECT_EQ(font.families().value(0), QStringLiteral("Verdana"));
            EXPECT_EQ(font.pixelSize(), 11);
            EXPECT_FALSE(font.bold());
            break;
        }
    }
}

TEST(FrmiceLayoutTest, WindowHasFixedSizeCaptionIconAndSitsInTheScreenCentre)
{
    Frmice frmice;
    frmice.show();
    EXPECT_EQ(frmice.size(), QSize(792, 513));
    // An equal minimum and maximum are what keeps the user from resizing the window.
    EXPECT_EQ(frmice.minimumSize(), QSize(792, 513));
    EXPECT_EQ(frmice.maximumSize(), QSize(792, 513));
    EXPECT_FALSE(frmice.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(frmice.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(frmice.windowTitle(), QStringLiteral("Tromvale - dal sito ") + SiteAddress());
    const QList<QSize> iconSizes = frmice.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));

    const QRect available = frmice.screen()->availableGeometry();
    const QPoint offset = frmice.frameGeometry().center() - available.center();
    // One pixel of play covers rounding. On 600 free rows the 513 of the window leave 87, split 43
    // and 44: starting at row 43 the centre is 299, at row 44 it is 300, and that of the screen is
    // 299.
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
}

TEST(FrmiceLayoutTest, ControlsShowTheirColours)
{
    Frmice frmice;
    frmice.show();
    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);

    for (QLabel* caption : {frmice.Label1, frmice.Label2, frmice.Label5}) {
        SCOPED_TRACE(caption->objectName().toStdString());
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), red);
        EXPECT_EQ(caption->palette().color(QPalette::Window), black);
    }
    // The cast brings both entries to one pointer type, which the braced list needs.
    for (QLabel* link : {frmice.Label3, static_cast<QLabel*>(frmice.lblsito)}) {
        SCOPED_TRACE(link->objectName().toStdString());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_FALSE(link->autoFillBackground());
    }
    EXPECT_TRUE(frmice.Label3->alignment().testFlag(Qt::AlignLeft));
    EXPECT_TRUE(frmice.lblsito->alignment().testFlag(Qt::AlignHCenter));

    for (QLineEdit* field : {frmice.Text1, frmice.Text2}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(field->palette().color(QPalette::Text), red);
        // Inside the 2-pixel frame, away from the text at the left.
        EXPECT_EQ(pixelAt(field->grab().toImage(), field->width() - 5, field->height() / 2), black);
    }

    std::vector<QPushButton*> buttons{frmice.Jul, frmice.Iceberg, frmice.Command6};
    for (QPushButton* preset : frmice.presetButtons()) {
        buttons.push_back(preset);
    }
    // The palette tells the colour of the text, the grabbed pixel that of the face, since a style
    // may paint a button without regard to its palette.
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), black);
        // The face just inside the bevel, whatever the platform style.
        EXPECT_EQ(pixelAt(button->grab().toImage(), 3, 3), red);
    }

    const QImage box = frmice.Check1->grab().toImage();
    EXPECT_EQ(pixelAt(box, 6, 1), black);
    // Row 31 also asks for a box at least 32 pixels high: outside the image the colour read is
    // invalid and unequal to black.
    EXPECT_EQ(pixelAt(box, 6, 31), black);
    // The form's own background, below the buttons and right of the link.
    EXPECT_EQ(pixelAt(frmice.grab().toImage(), 300, 500), black);
}

TEST(FrmiceLayoutTest, SurfaceViewsShowTheirPixelsInASunkenBorder)
{
    Frmice frmice;
    frmice.show();
    for (SurfaceView* view : {frmice.PicM, frmice.Pic2, frmice.Picture1}) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QImage shown = view->grab().toImage();
        // The last column and row; the border is read as two rings, the outer at 0 and right or
        // bottom, the inner one pixel further in.
        const int right = shown.width() - 1;
        const int bottom = shown.height() - 1;
        EXPECT_EQ(pixelAt(shown, 0, 0), QColor::fromRgb(Shadow3D));
        // One row above the corner, still on the left edge, so the shadow must run down that far;
        // the top right corner, in contrast, belongs to the highlight.
        EXPECT_EQ(pixelAt(shown, 0, bottom - 1), QColor::fromRgb(Shadow3D));
        EXPECT_EQ(pixelAt(shown, 1, 1), QColor::fromRgb(DarkShadow3D));
        EXPECT_EQ(pixelAt(shown, right, bottom), QColor::fromRgb(Highlight3D));
        EXPECT_EQ(pixelAt(shown, right, 0), QColor::fromRgb(Highlight3D));
        EXPECT_EQ(pixelAt(shown, right - 1, bottom - 1), QColor::fromRgb(Light3D));
        EXPECT_TRUE(SamePicture(shown.copy(view->drawableArea()), view->surface().snapshot()));
    }
}

TEST(FrmiceLayoutTest, TabWalksTheFocusOrderAndSkipsTheLabels)
{
    Frmice frmice;
    frmice.show();
    frmice.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    // Picture1 is the last of the expected names, so the first Tab has to wrap round to Command1
    // and the fourteenth comes back here.
    frmice.Picture1->setFocus(Qt::OtherFocusReason);

    const QStringList expected = {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Pic2",
                                  "PicM",     "Jul",      "Iceberg",  "Text1",    "Text2",    "Check1",   "Picture1"};
    QStringList visited;
    for (int step = 0; step < expected.size(); ++step) {
        // Sent to whichever widget has the focus now, so each step goes on from where the previous
        // one arrived.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                              : QStringLiteral("(none)"));
    }
    // Joined into one string, a failure prints the whole order walked beside the expected one.
    EXPECT_EQ(visited.join(' ').toStdString(), expected.join(' ').toStdString());
}

// On a screen with two device pixels per pixel every surface pixel becomes a 2 x 2 block of its own colour.
TEST(FrmiceLayoutTest, SurfacePixelsGrowWithoutSmoothingAtHigherPixelRatios)
{
    Frmice frmice;
    frmice.show();
    // Marks the surface pixel (40, 50), a single dot that smoothing would blend with its
    // neighbours.
    QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, QPoint(40 + SurfaceBorder, 50 + SurfaceBorder));
    const DrawingSurface& map = frmice.PicM->surface();

    QImage shown(frmice.PicM->size() * 2, QImage::Format_RGB32);
    // Has to be set before rendering: with it the image of doubled size counts as the widget's
    // logical size, and the painter fills it at two device pixels per pixel.
    shown.setDevicePixelRatio(2);
    frmice.PicM->render(&shown);

    // Differences are counted and checked once at the end, as a failure per pixel could print tens
    // of thousands of messages.
    int unlike = 0;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const QRgb expected = map.pixel(x, y).argb();
            // The border is doubled along with the picture, so it is added before the factor:
            // column 40 begins at 2 * (40 + SurfaceBorder).
            const int left = 2 * (x + SurfaceBorder);
            const int top = 2 * (y + SurfaceBorder);
            for (const QPoint& device :
                 {QPoint(left, top), QPoint(left + 1, top), QPoint(left, top + 1), QPoint(left + 1, top + 1)}) {
                unlike += shown.pixel(device) != expected ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(unlike, 0);
    // The + 1 picks the bottom right of the marker's four device pixels, which must be as purely
    // yellow as the first.
    EXPECT_EQ(shown.pixelColor(2 * (40 + SurfaceBorder) + 1, 2 * (50 + SurfaceBorder) + 1), QColor(255, 255, 0));
}
