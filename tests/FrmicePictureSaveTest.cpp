/*
 * Drives the window's save, copy and context menu actions and compares what reaches the disk or
 * the clipboard with snapshots of the surfaces. In most tests a path put in dialogs->files answers
 * the file dialog, and record collects the titles, suggested paths and messages that the window
 * produced. The last test uses real dialogs instead. Those and the popup menus are answered from a
 * timer, so whenOpen or whenModal has to be called before the action that opens them.
 */
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/IcebergScene.h"
#include "window/PictureActions.h"
#include "window/PictureDialogs.h"
#include "window/PosterScaleDialog.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"
#include "window/YieldToEvents.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/FolderEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "window_support/ScriptedWindow.h"
#include "window_support/WindowTestSupport.h"
#include "support/SceneSupport.h"

// Saving and copying the scene and the preview: the files and the clipboard hold the surfaces' pixels as they
// stand, a failure is told once and leaves nothing, and the surfaces are never touched.
namespace {
// Runs act on the next modal dialog or popup once it is open (and, for a dialog, has taken the focus), while the
// code under test waits in it.
void whenOpen(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& act, bool focused)
{
    // Lives on the heap because it has to outlast this call: it fires later, from the event loop
    // that the dialog or popup runs.
    auto* poll = new QTimer;
    // The 20 seconds count from this call, not from the opening of the dialog.
    const QDeadlineTimer deadline(20000);
    QObject::connect(poll, &QTimer::timeout, [poll, find, act, deadline, focused] {
        QWidget* open = find();
        // Being visible is not enough for a dialog, since the callbacks look up the focused widget
        // and type into it. A popup menu need not contain the focus widget, so its callers pass
        // false.
        if (open != nullptr && open->isVisible()
            && (!focused
                || (QApplication::focusWidget() != nullptr && open->isAncestorOf(QApplication::focusWidget())))) {
            poll->deleteLater();
            // Stopped before act runs, because act may itself open a dialog whose event loop would
            // let this timer fire again.
            poll->stop();
            act(open);
        } else if (deadline.hasExpired()) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "no dialog opened";
            // Closing whatever modal dialog is open lets the code under test return, so that the
            // test fails instead of hanging.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        }
    });
    poll->start(20);
}

void whenModal(const std::function<void(QWidget*)>& act)
{
    whenOpen([] { return QApplication::activeModalWidget(); }, act, true);
}
}

class FrmicePictureSaveTest : public ScriptedWindowTest {
protected:
    // Preset 1 at low quality, which keeps it short.
    void drawPreset1()
    {
        // The box starts checked, which is high quality, so one click gives the low step; a second
        // call of this helper would switch back. It comes before Command1 because a drawing reads
        // its column step at the start.
        QTest::mouseClick(frmice.Check1, Qt::LeftButton);
        frmice.Command1->click();
    }
};

TEST_F(FrmicePictureSaveTest, CtrlSSavesTheScenePixelForPixelUnderACLocaleName)
{
    // Italian writes a decimal comma, yet the suggested file name below must keep the point.
    const DefaultLocale locale(QLocale(QLocale::Italian, QLocale::Italy));
    drawPreset1();
    const QImage scene = frmice.Picture1->surface().snapshot();
    struct Case {
        const char* name;
        bool lossless;
    };
    // JPEG does not keep the exact pixels, so for that file only the size is compared.
    const Case cases[] = {{"scene.png", true}, {"scene.bmp", true}, {"scene.tif", true}, {"scene.jpg", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->files = {file(c.name)};
        frmice.Picture1->setFocus();
        QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
        // Exactly one title shows that the key press opened one dialog. takeFirst then empties the
        // lists for the next round.
        ASSERT_EQ(record.fileTitles.size(), 1);
        EXPECT_EQ(record.fileTitles.takeFirst(), QStringLiteral("Salva immagine"));
        // The suggestion holds c with five decimals and ends in .png, whatever suffix the round
        // before used.
        EXPECT_EQ(QFileInfo(record.suggestedPaths.takeFirst()).fileName(),
                  QStringLiteral("iceberg--0.64100_0.34700.png"));
        const QImage saved(file(c.name));
        ASSERT_EQ(saved.size(), scene.size());
        if (c.lossless) {
            // A file may load in another pixel format than the surface uses, so it is converted
            // before the comparison.
            EXPECT_TRUE(SamePicture(saved.convertToFormat(scene.format()), scene));
        }
    }
    EXPECT_TRUE(record.messages.isEmpty());
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));
}

TEST_F(FrmicePictureSaveTest, ThePreviewIsSavedAndBothAreCopied)
{
    drawPreset1();
    const QImage scene = frmice.Picture1->surface().snapshot();
    const QImage preview = frmice.Pic2->surface().snapshot();

    dialogs->files = {file("preview.png")};
    frmice.pictureActions().SavePreview->trigger();
    EXPECT_EQ(record.fileTitles, QStringList{QStringLiteral("Salva anteprima")});
    // value(0) gives an empty string for an empty list, so a missing suggestion fails the
    // comparison and does not crash the test.
    EXPECT_EQ(QFileInfo(record.suggestedPaths.value(0)).fileName(),
              QStringLiteral("iceberg--0.64100_0.34700-anteprima.png"));
    EXPECT_TRUE(SamePicture(QImage(file("preview.png")).convertToFormat(preview.format()), preview));

    QClipboard* clipboard = QGuiApplication::clipboard();
    // The focus decides what Ctrl+C copies: here the scene, further down the text of a field.
    frmice.Picture1->setFocus();
    QTest::keyClick(&frmice, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(SamePicture(clipboard->image().convertToFormat(scene.format()), scene));
    frmice.pictureActions().CopyPreview->trigger();
    EXPECT_TRUE(SamePicture(clipboard->image().convertToFormat(preview.format()), preview));

    // In a field, Ctrl+C copies its text.
    frmice.Text1->setFocus();
    // A line edit copies only its selection.
    frmice.Text1->selectAll();
    QTest::keyClick(frmice.Text1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), frmice.Text1->text());
    // The text must replace the preview copied just before, not join it on the clipboard.
    EXPECT_FALSE(clipboard->mimeData()->hasImage());
}

TEST_F(FrmicePictureSaveTest, AFailureIsToldOnceLeavesNoFileAndChangesNothing)
{
    drawPreset1();
    const QImage scene = frmice.Picture1->surface().snapshot();
    const QImage preview = frmice.Pic2->surface().snapshot();
    // A copy, not a reference, so that the checks at the end compare with the values from before
    // the failures.
    const FractalParameters parameters = frmice.parameters();
    // A folder with a valid picture suffix: the name passes as a PNG, but no file can be written
    // under it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.png")));
    struct Case {
        const char* name;
        const char* file;
        const char* reason;
    };
    // The third value is a piece of the Italian message that tells this cause from the others.
    const Case cases[] = {
        {"a missing folder", "missing/scene.png", "non esiste"},
        {"an unknown suffix", "scene.xyz", "«.xyz»"},
        {"no suffix", "scene", "estensione"},
        {"the name of a folder", "taken.png", "cartella"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that the count of one below covers this case alone.
        record.messages.clear();
        dialogs->files = {file(c.file)};
        frmice.pictureActions().SaveScene->trigger();
        ASSERT_EQ(record.messages.size(), 1);
        const QString message = record.messages.constFirst();
        EXPECT_TRUE(message.contains(QStringLiteral("L'immagine non è stata salvata"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(file(c.file)))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        // Neither a partial file nor the missing folder may appear, and the line below checks that
        // nothing was put inside taken.png either.
        EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("taken.png")});
        EXPECT_TRUE(FolderEntries(file("taken.png")).isEmpty());
    }
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), preview));
    EXPECT_EQ(frmice.parameters().Cx, parameters.Cx);
    EXPECT_EQ(frmice.parameters().Cy, parameters.Cy);
    EXPECT_EQ(frmice.parameters().GridStep, parameters.GridStep);
}

// A save in the middle of a drawing takes the scene as it stands then, and the drawing goes on to the picture it
// would have made anyway.
TEST_F(FrmicePictureSaveTest, ASaveDuringADrawingTakesTheSceneOfThatMoment)
{
    drawPreset1();
    QImage whenAsked;
    // Runs while the scripted dialog is choosing, so whenAsked is the scene at the moment of the
    // save.
    dialogs->whileChoosingFile = [&] { whenAsked = frmice.Picture1->surface().snapshot(); };
    dialogs->files = {file("middle.png")};
    int yields = 0;
    SetYieldHook([&] {
        // The comparison is for equality, so the save happens once. At the low step the iceberg
        // layer yields 251 times, once per column, which puts the 100th yield well inside the
        // drawing.
        if (++yields == 100) {
            frmice.pictureActions().SaveScene->trigger();
        }
    });
    // Stars, waves and reflection come from one random sequence. It is restarted here and again
    // before the reference, or the two pictures could not match.
    RestartUniformRandom();
    frmice.Iceberg->click();
    // The hook holds references to local variables and would also run during the reference
    // drawing, so it is removed first.
    SetYieldHook({});
    ASSERT_GT(yields, 100);
    ASSERT_FALSE(whenAsked.isNull());
    EXPECT_TRUE(SamePicture(QImage(file("middle.png")).convertToFormat(whenAsked.format()), whenAsked));

    RestartUniformRandom();
    // A fresh surface: the match below also shows that the click began from the base picture and
    // not on top of preset 1.
    DrawingSurface reference = MakeSceneSurface();
    DrawIcebergScene(reference, frmice.parameters(), WindowContext());
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), reference.snapshot()));
    // Shows that the save really caught an unfinished scene.
    EXPECT_FALSE(SamePicture(whenAsked, reference.snapshot()));
}

// Through the platform window, as a real mouse: the press reaches the surface and the context menu opens.
TEST_F(FrmicePictureSaveTest, ARightClickOffersTheActionsAndDrawsNothing)
{
    drawPreset1();
    // A right press on the map would move its marker and set c, so both are compared afterwards to
    // show that these clicks do neither.
    const QImage map = frmice.PicM->surface().snapshot();
    const QImage preview = frmice.Pic2->surface().snapshot();
    const FractalParameters parameters = frmice.parameters();
    struct Case {
        SurfaceView* view;
        QStringList entries;
    };
    // The empty string is the separator, an action without text.
    const Case cases[] = {
        {frmice.Picture1,
         {QStringLiteral("Salva immagine…"), QStringLiteral("Salva in grande…"), QStringLiteral("Copia immagine"),
          QString(), QStringLiteral("Viaggio…"), QStringLiteral("Guarda crescere")}},
        {frmice.Pic2, {QStringLiteral("Salva anteprima…"), QStringLiteral("Copia anteprima")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view->objectName().toStdString());
        const QImage before = c.view->surface().snapshot();
        QStringList shown;
        whenOpen([] { return QApplication::activePopupWidget(); },
                 [&shown](QWidget* popup) {
                     for (QAction* action : popup->actions()) {
                         shown.append(action->text());
                     }
                     // Closed without choosing, so that no action runs in this part.
                     popup->close();
                 },
                 false);
        // The click goes to the native window, so the point is translated from the view's
        // coordinates to the window's.
        const QPoint point = c.view->mapTo(&frmice, QPoint(60, 70));
        QTest::mouseClick(frmice.windowHandle(), Qt::RightButton, Qt::NoModifier, point);
        // The list is filled from the timer, possibly after the click has returned, so the event
        // loop is kept running until then.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
        EXPECT_EQ(shown, c.entries);
        EXPECT_TRUE(SamePicture(c.view->surface().snapshot(), before));
    }
    EXPECT_TRUE(SamePicture(frmice.PicM->surface().snapshot(), map));
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), preview));
    EXPECT_EQ(frmice.parameters().Cx, parameters.Cx);
    EXPECT_EQ(frmice.parameters().Cy, parameters.Cy);

    // Choosing an entry runs its action.
    dialogs->files = {file("from-menu.png")};
    whenOpen([] { return QApplication::activePopupWidget(); },
             [](QWidget* popup) {
                 auto* menu = qobject_cast<QMenu*>(popup);
                 // The first entry is the scene's save; Return triggers the entry that is active.
                 menu->setActiveAction(menu->actions().constFirst());
                 QTest::keyClick(menu, Qt::Key_Return);
             },
             false);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10),
                              frmice.Picture1->mapToGlobal(QPoint(10, 10)));
    // The file is read right after this call, so the menu and the save must both finish inside it.
    QCoreApplication::sendEvent(frmice.Picture1, &request);
    EXPECT_TRUE(SamePicture(QImage(file("from-menu.png")).convertToFormat(QImage::Format_RGB32),
                            frmice.Picture1->surface().snapshot()));
}

// Qt's own dialogs, opened for real: a full path typed into the focused name field and Enter save the file; a
// failure shows one message box; the size chooser opens on 4x, which Enter takes.
TEST_F(FrmicePictureSaveTest, TheRealDialogsSaveAFullPathTypedAndTellAFailure)
{
    // From here on the script in dialogs no longer answers.
    frmice.pictureActions().setDialogs(std::make_unique<PictureDialogs>());
    struct Case {
        const char* name;
        const char* file;
        bool saves;
    };
    // The good path comes first: after the failing case, the folder must still hold only the
    // typed.png saved here.
    const Case cases[] = {{"a good path", "typed.png", true}, {"a missing folder", "missing/typed.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString title;
        QString suggested;
        QString message;
        whenModal([&](QWidget* dialog) {
            title = dialog->windowTitle();
            auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(field, nullptr);
            suggested = field->text();
            // The whole suggestion is selected, so the typed path replaces it instead of being
            // added to it.
            EXPECT_EQ(field->selectedText(), field->text());
            if (!c.saves) {
                // The failure box opens only after the Enter below and then waits for an answer,
                // so its helper has to be in place before the typing.
                whenModal([&message](QWidget* box) {
                    message = static_cast<QMessageBox*>(box)->text();
                    QTest::keyClick(box, Qt::Key_Return);
                });
            }
            QTest::keyClicks(field, file(c.file));
            QTest::keyClick(field, Qt::Key_Return);
        });
        frmice.pictureActions().SaveScene->trigger();
        EXPECT_EQ(title, QStringLiteral("Salva immagine"));
        // The window is new, so c is (0, 0). The hyphen after "iceberg" belongs to the name, which
        // is why a negative Cx gives two, as in iceberg--0.64100.
        EXPECT_EQ(suggested, QStringLiteral("iceberg-0.00000_0.00000.png"));
        if (c.saves) {
            EXPECT_TRUE(SamePicture(QImage(file(c.file)).convertToFormat(QImage::Format_RGB32),
                                    frmice.Picture1->surface().snapshot()));
            EXPECT_TRUE(message.isEmpty());
        } else {
            EXPECT_TRUE(message.contains(QStringLiteral("non esiste"))) << message.toStdString();
            EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("typed.png")});
        }
    }

    QStringList choices;
    whenModal([&choices](QWidget* dialog) {
        for (QRadioButton* choice : dialog->findChildren<QRadioButton*>()) {
            choices.append(choice->text());
        }
        auto* focused = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        // The focused choice must also be the checked one, or Enter could return a factor other
        // than the one highlighted.
        EXPECT_TRUE(focused->isChecked());
        QTest::keyClick(focused, Qt::Key_Return);
    });
    EXPECT_EQ(ChoosePosterScale(&frmice), std::optional<int>(4));
    // The sizes are multiples of the 613 x 445 scene: 4 * 613 = 2452 and 4 * 445 = 1780.
    EXPECT_EQ(choices,
              QStringList({QStringLiteral("2× — 1226 × 890 pixel"), QStringLiteral("4× — 2452 × 1780 pixel"),
                           QStringLiteral("8× — 4904 × 3560 pixel"), QStringLiteral("16× — 9808 × 7120 pixel")}));
    // Escape must give no value at all, so that a cancelled choice cannot be taken for a factor.
    whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(ChoosePosterScale(&frmice), std::nullopt);
}
