/*
 * Drives a Frmice window with synthetic keys and clicks and checks the parameters, pictures,
 * message boxes and tooltips that result. Each test builds its own window, so what can carry over
 * is process-wide: the default locale, which a test fixes where numbers are read or written, and
 * the random sequence, which is restarted right before a scene that gets compared. Expected
 * pictures come from the library, drawn with the same C and grid step as the window. Tests that
 * depend on focus or on shortcuts first wait until the window is active.
 */
#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/IcebergScene.h"
#include "window/LinkLabel.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "support/LibraryPictures.h"
#include "support/SceneSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "window_support/FieldTyping.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"

// What a desktop user expects of the keys and the caption: Enter in a field draws preview and scene as a preset does, a
// click on "Qualità alta" is a click on its box, F1 opens one help, with the About box a click away, that leaves
// the window usable.

TEST(FrmiceKeysAndCaptionTest, EnterInAFieldDrawsThePreviewAndTheSceneAsAPresetDoes)
{
    struct Case {
        const char* name;
        int field;
        Qt::Key key;
    };
    const Case cases[] = {
        {"Return in Cx", 1, Qt::Key_Return},
        {"Enter of the keypad in Cy", 2, Qt::Key_Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must precede the typing: the fields are read under the default locale, and the texts
        // below use a decimal point.
        const DefaultLocale locale(QLocale::c());
        Frmice frmice;
        frmice.show();
        QTest::mouseClick(frmice.Check1, Qt::LeftButton); // low quality keeps it short
        TypeOver(frmice.Text1, "-0.8271");
        TypeOver(frmice.Text2, "0.103");
        // The scene takes its numbers from the process-wide sequence, so it goes back to its start
        // after all the typing and immediately before the key; numbers drawn in between would give
        // another scene than the expected one.
        RestartUniformRandom();
        // The key goes to one field while both hold typed values, so Enter in either field has to
        // draw with Cx and Cy together.
        QTest::keyClick(c.field == 1 ? frmice.Text1 : frmice.Text2, c.key);
        const RenderedPictures expected = LibraryPictures(WithC(-0.8271, 0.103, LowQualityStep));
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), expected.scene));
        EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), expected.preview));
    }
}

TEST(FrmiceKeysAndCaptionTest, ClickingTheCaptionTogglesTheBox)
{
    // The box is checked in a new window, which is why the first click on the caption leads to the
    // low quality step.
    Frmice frmice;
    frmice.show();
    QTest::mouseClick(frmice.Label5, Qt::LeftButton);
    EXPECT_FALSE(frmice.Check1->isChecked());
    EXPECT_EQ(frmice.parameters().GridStep, LowQualityStep);
    // Without a position the click lands in the centre of the widget; this one near the top left
    // corner shows that the caption reacts away from its middle too.
    QTest::mouseClick(frmice.Label5, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(frmice.Check1->isChecked());
    EXPECT_EQ(frmice.parameters().GridStep, HighQualityStep);
    // Other buttons, or a press that leaves the caption before its release, do nothing.
    QTest::mouseClick(frmice.Label5, Qt::RightButton);
    QTest::mousePress(frmice.Label5, Qt::LeftButton);
    // The point (-5, -5) is outside the caption, yet the event still goes to it, as a widget that
    // took the press also gets the release.
    QTest::mouseRelease(frmice.Label5, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    EXPECT_TRUE(frmice.Check1->isChecked());
    EXPECT_EQ(frmice.parameters().GridStep, HighQualityStep);
}

TEST(FrmiceKeysAndCaptionTest, F1OpensOneHelpWithTheAboutBoxOneClickAwayAndLeavesTheWindowUsable)
{
    Frmice frmice;
    frmice.show();
    frmice.activateWindow();
    // Qt delivers shortcuts by the active window, so the key waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    QTest::keyClick(&frmice, Qt::Key_F1);
    auto* help = frmice.findChild<QMessageBox*>(QStringLiteral("HelpBox"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // A non-modal box does not hold up the key press that opened it nor block the window behind,
    // which the click on Check1 at the end relies on.
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Aiuto di Iceberg"));
    // The keys, the menus, Enter and the drag.
    for (const char* shown : {"Ctrl+S", "Ctrl+Maiusc+S", "Ctrl+C", "Ctrl+Q", "F1", "Esc", "Invio", "Trascinare",
                              "Frecce", "Tasto destro sulla scena", "Salva anteprima…"}) {
        EXPECT_TRUE(help->text().contains(QString::fromUtf8(shown))) << shown;
    }
    // No larger than the screen's room, so that all its rows and its buttons can be on the screen.
    const QRect room = help->screen()->availableGeometry();
    EXPECT_LE(help->frameGeometry().height(), room.height());
    EXPECT_LE(help->frameGeometry().width(), room.width());
    QTest::keyClick(&frmice, Qt::Key_F1);
    // The search takes in all message boxes below the window, so a second F1 that made another
    // help would count 2 here.
    EXPECT_EQ(frmice.findChildren<QMessageBox*>().size(), 1);

    auto* aboutButton = help->findChild<QPushButton*>(QStringLiteral("AboutButton"));
    ASSERT_NE(aboutButton, nullptr);
    QTest::mouseClick(aboutButton, Qt::LeftButton);
    auto* box = frmice.findChild<QMessageBox*>(QStringLiteral("AboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Informazioni su Iceberg"));
    // The quote that ends the address ties it to an attribute value: the address as mere visible
    // text would not match. The version is that of the Qt library running the test.
    for (const QString& shown : {QStringLiteral("GPL-3.0-or-later"), QStringLiteral("https://tromvale.example\""),
                                 QString::fromLatin1(qVersion()), QStringLiteral("Licenza")}) {
        EXPECT_TRUE(box->text().contains(shown)) << shown.toStdString();
    }
    EXPECT_TRUE(box->text().contains(QStringLiteral("<a href=")));
    QTest::mouseClick(aboutButton, Qt::LeftButton);
    EXPECT_EQ(frmice.findChildren<QMessageBox*>().size(), 2);

    // Both boxes are still open here, and the click must reach the check box all the same.
    QTest::mouseClick(frmice.Check1, Qt::LeftButton);
    EXPECT_EQ(frmice.parameters().GridStep, LowQualityStep);
}

TEST(FrmiceKeysAndCaptionTest, EveryControlHasAnItalianTooltipAndEachPresetShowsItsC)
{
    // Set before the window is built, so that the numbers in the tooltips are written with a
    // decimal comma.
    const DefaultLocale locale(QLocale(QLocale::Italian, QLocale::Italy));
    Frmice frmice;
    // The list's type is spelled out because the pointers are of different classes and no common
    // one could be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{frmice.PicM, frmice.Pic2, frmice.Picture1, frmice.Text1,
                                                            frmice.Text2, frmice.Check1, frmice.Label5, frmice.Jul,
                                                            frmice.Iceberg, frmice.Command6, frmice.lblsito}) {
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
    }
    // In the order of the preset buttons, with five decimals. The sign of the imaginary part
    // stands apart as an operator: -0.75598 is shown as "- 0,75598i".
    const char* const presetC[] = {"c = -0,64100 + 0,34700i", "c = -0,20000 + 0,70000i", "c = -0,01510 - 0,75598i",
                                   "c = -0,82710 + 0,10300i", "c = -0,72483 - 0,17617i"};
    for (std::size_t index = 0; index < std::size(presetC); ++index) {
        const QString tip = frmice.presetButtons()[index]->toolTip();
        EXPECT_TRUE(tip.endsWith(QLatin1String(presetC[index]))) << tip.toStdString();
    }
    EXPECT_TRUE(frmice.lblsito->toolTip().contains(QStringLiteral("https://tromvale.example/FRATTALI/iceberg.htm")))
        << frmice.lblsito->toolTip().toStdString();
}

// The focus shows on the check box, whose caption is cut off, and on the border of a surface, never on its
// pixels.
TEST(FrmiceKeysAndCaptionTest, KeyboardFocusIsVisibleOnTheBoxAndTheSurfaces)
{
    Frmice frmice;
    frmice.show();
    frmice.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    std::vector<QWidget*> controls = {frmice.Check1, frmice.PicM, frmice.Pic2, frmice.Picture1};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Takes the focus away from the control first, so that the first picture is truly the
        // unfocused one.
        frmice.Text1->setFocus(Qt::TabFocusReason);
        const QImage unfocused = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const QImage focused = control->grab().toImage();
        EXPECT_FALSE(SamePicture(focused, unfocused));
        // The cast gives null for the check box, so the pixel comparison is for the surfaces; as
        // their whole pictures differ and their drawable areas match the surface, the difference
        // lies in the border.
        if (auto* view = qobject_cast<SurfaceView*>(control)) {
            EXPECT_TRUE(SamePicture(focused.copy(view->drawableArea()), view->surface().snapshot()));
        }
    }
}
