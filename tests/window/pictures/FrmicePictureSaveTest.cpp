/*
 * Drives the window's save, copy and context menu actions end to end and compares the resulting
 * files and clipboard images with snapshots of the surfaces. Most tests answer through scripted
 * dialogs: the answer is put in dialogs->files, an action is triggered, and titles, suggested
 * paths and messages are read back from record, which has to be emptied between steps. Others
 * install PictureDialogs and meet real modal windows; there a polling timer must be armed before
 * the trigger, because the trigger returns only after the dialog has closed. Failures are checked
 * from both sides, by the message told and by what the folder still holds.
 */
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/IcebergScene.h"
#include "window/pictures/PictureActions.h"
#include "window/pictures/PictureDialogs.h"
#include "window/pictures/PosterScaleDialog.h"
#include "window/QtTranslations.h"
#include "window_support/LibraryItalian.h"
#include "window/pictures/SaveNotice.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileIconProvider>
#include <QFontMetrics>
#include <QHeaderView>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeDatabase>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include "support/FolderEntries.h"
#include "support/LibraryPictures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include <sys/mount.h>

#include <functional>
#include <memory>

#include "window_support/ScriptedWindow.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"
#include "support/SceneSupport.h"

// Saving and copying the scene and the preview: the files and the clipboard hold the surfaces' pixels as they
// stand, a failure is told once and leaves nothing, and the surfaces are never touched.
namespace {
// Runs act on the next modal dialog or popup once it is open (and, for a dialog, has taken the focus), while the
// code under test waits in it.
void whenOpen(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& act, bool focused)
{
    // On the heap because whenOpen returns long before the window opens; the callback disposes of
    // the timer on either of its two ways out. The deadline is copied into the callback, so the 20
    // seconds run from the arming and not from the opening.
    auto* poll = new QTimer;
    const QDeadlineTimer deadline(20000);
    QObject::connect(poll, &QTimer::timeout, [poll, find, act, deadline, focused] {
        QWidget* open = find();
        // With focused set, a visible window is not enough: keys sent before one of its children
        // has the focus could go to a widget of the window behind. Popups are polled with focused
        // false.
        if (open != nullptr && open->isVisible()
            && (!focused
                || (QApplication::focusWidget() != nullptr && open->isAncestorOf(QApplication::focusWidget())))) {
            // The timer is stopped before act runs, since act may enter an event loop of its own,
            // where a timer still running would call act a second time. Deletion is deferred
            // because the function being executed belongs to this timer's connection.
            poll->deleteLater();
            poll->stop();
            act(open);
        } else if (deadline.hasExpired()) {
            poll->deleteLater();
            poll->stop();
            // After the failure is noted, whatever modal window is active is closed, so that the
            // code waiting in it returns and the test ends instead of hanging.
            ADD_FAILURE() << "no dialog opened";
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        }
    });
    poll->start(20);
}

// To be called before the code that opens the dialog, which blocks until the dialog is closed.
// What act captures by reference must live until then.
void whenModal(const std::function<void(QWidget*)>& act)
{
    whenOpen([] { return QApplication::activeModalWidget(); }, act, true);
}

// Types a path into the real file dialog's focused name field and presses Enter; a message box that follows is
// recorded and closed with Enter.
void answerFileDialog(const QString& path, QString* message = nullptr)
{
    // The field is taken from the focus and not searched by name, so a dialog that opens with its
    // focus elsewhere fails here. ASSERT_NE leaves only this callback, not the test that armed it.
    whenModal([path, message](QWidget*) {
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr);
        if (message != nullptr) {
            // Armed before Enter is pressed, as the message box comes up only after the file
            // dialog has closed and this callback is over. The string behind message is written at
            // that later time, so it must outlive the triggering call.
            whenModal([message](QWidget* box) {
                *message = static_cast<QMessageBox*>(box)->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
        }
        // The field opens with a suggested name in it; without clearing, the typed path could be
        // joined to that name.
        field->clear();
        QTest::keyClicks(field, path);
        QTest::keyClick(field, Qt::Key_Return);
    });
}
}

class FrmicePictureSaveTest : public ScriptedWindowTest {
protected:
    // Preset 1 at low quality, which keeps it short.
    void drawPreset1()
    {
        QTest::mouseClick(frmice.Check1, Qt::LeftButton);
        // The whole drawing happens inside click(), so the surfaces are finished and can be
        // snapshotted as soon as this returns.
        frmice.Command1->click();
    }

    // Ctrl+S's save to name fails, and is told in one message that names the file and reason.
    void expectSaveToldAsFailed(const char* name, const char* reason)
    {
        // Callers run this in a loop; emptying the record makes the count of one below belong to
        // this save alone.
        record.messages.clear();
        dialogs->files = {file(name)};
        frmice.pictureActions().SaveScene->trigger();
        // A failed ASSERT returns from this helper only. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well, and constFirst() below relies on the message
        // being there.
        ASSERT_EQ(record.messages.size(), 1);
        const QString message = record.messages.constFirst();
        EXPECT_TRUE(message.contains(QStringLiteral("L'immagine non è stata salvata"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(file(name)))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(reason))) << message.toStdString();
    }
};

TEST_F(FrmicePictureSaveTest, CtrlSSavesTheScenePixelForPixelUnderACLocaleName)
{
    // Italian writes a decimal comma, so a name formatted through the default locale would hold
    // -0,64100. The name expected below has points, which shows that the numbers are written
    // independently of the locale.
    const DefaultLocale locale(QLocale(QLocale::Italian, QLocale::Italy));
    drawPreset1();
    const QImage scene = frmice.Picture1->surface().snapshot();
    struct Case {
        const char* name;
        bool lossless;
    };
    const Case cases[] = {{"scene.png", true}, {"scene.bmp", true}, {"scene.tif", true}, {"scene.jpg", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->files = {file(c.name)};
        frmice.Picture1->setFocus();
        QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(record.fileTitles.size(), 1);
        // takeFirst() here and on the suggested paths empties the record again, so the size of one
        // asserted above holds for each format in turn.
        EXPECT_EQ(record.fileTitles.takeFirst(), QStringLiteral("Salva immagine"));
        EXPECT_EQ(QFileInfo(record.suggestedPaths.takeFirst()).fileName(),
                  QStringLiteral("iceberg_-0.64100_0.34700.png"));
        const QImage saved(file(c.name));
        ASSERT_EQ(saved.size(), scene.size());
        // A JPEG changes pixels by its nature, so only its size is compared. The other formats
        // must match exactly, after conversion to the scene's own pixel format, since a reader may
        // return the same colours in another layout.
        if (c.lossless) {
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
    EXPECT_EQ(QFileInfo(record.suggestedPaths.value(0)).fileName(),
              QStringLiteral("iceberg_-0.64100_0.34700-anteprima.png"));
    EXPECT_TRUE(SamePicture(QImage(file("preview.png")).convertToFormat(preview.format()), preview));

    QClipboard* clipboard = QGuiApplication::clipboard();
    // What Ctrl+C copies depends on the focus: with the scene focused it is the picture, and
    // further down, with Text1 focused, the same keys copy text.
    frmice.Picture1->setFocus();
    QTest::keyClick(&frmice, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(SamePicture(clipboard->image().convertToFormat(scene.format()), scene));
    frmice.pictureActions().CopyPreview->trigger();
    EXPECT_TRUE(SamePicture(clipboard->image().convertToFormat(preview.format()), preview));

    // In a field, Ctrl+C copies its text.
    frmice.Text1->setFocus();
    frmice.Text1->selectAll();
    QTest::keyClick(frmice.Text1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), frmice.Text1->text());
    // The preview was on the clipboard just before, so the absence of an image shows that the text
    // replaced it and was not merely added.
    EXPECT_FALSE(clipboard->mimeData()->hasImage());
}

TEST_F(FrmicePictureSaveTest, AFailureIsToldOnceLeavesNoFileAndChangesNothing)
{
    drawPreset1();
    const QImage scene = frmice.Picture1->surface().snapshot();
    const QImage preview = frmice.Pic2->surface().snapshot();
    const FractalParameters parameters = frmice.parameters();
    // A folder that bears a picture's name: saving over it has to fail, and it is the one entry
    // the test folder may hold after each case.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.png")));
    struct Case {
        const char* name;
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"a missing folder", "missing/scene.png", "non esiste"},
        {"an unknown suffix", "scene.xyz", "«.xyz»"},
        {"no suffix", "scene", "estensione"},
        {"the name of a folder", "taken.png", "cartella"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(expectSaveToldAsFailed(c.file, c.reason));
        // The listing catches an empty or partial picture as well as a leftover temporary file.
        // The next line looks inside taken.png, in case the save took the folder for a destination
        // and wrote into it.
        EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("taken.png")});
        EXPECT_TRUE(FolderEntries(file("taken.png")).isEmpty());
    }
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), scene));
    EXPECT_TRUE(SamePicture(frmice.Pic2->surface().snapshot(), preview));
    // The parameters are compared field by field with the copy made before the four failures, as
    // equal pixels alone would not show a changed centre or grid step.
    EXPECT_EQ(frmice.parameters().Cx, parameters.Cx);
    EXPECT_EQ(frmice.parameters().Cy, parameters.Cy);
    EXPECT_EQ(frmice.parameters().GridStep, parameters.GridStep);
}

// What only the writing finds out is told in Italian with its cause, and the old file stays as it was.
TEST_F(FrmicePictureSaveTest, AFullDiskADeviceOrATooSmallFormatIsToldInItalianAndKeepsTheOldFile)
{
    const LibraryItalian italian;
    ASSERT_TRUE(italian.loaded);
    drawPreset1();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("full")));
    const QByteArray full = QFile::encodeName(file("full"));
    // Room for the old file and some, not for the scene.
    const bool mounted = ::mount("tmpfs", full.constData(), "tmpfs", 0, "size=64k") == 0;
    // Taken right after the mount, before another call can overwrite errno. The text means
    // something only when the mount failed, and it is used only then.
    const QString notMounted = QString::fromUtf8(std::strerror(errno));
    // Writing to /dev/full fails for lack of space. The reason expected for this case is instead
    // that the target is no regular file, so the two refusals can be told apart.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), file("device.png")));
    struct Case {
        const char* name;
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"a full disk", "full/scene.png", "Spazio esaurito sul dispositivo"},
        {"a link to a device", "device.png", "Non è un file normale."},
        {"an icon, 256 pixels at most", "scene.ico", "Un'immagine di 613 × 445 pixel non sta nel formato «.ico»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mounting needs privileges the test may lack. Only the full disk case depends on it;
        // without the mount, full is an ordinary folder and the other cases run in it unchanged.
        if (!mounted && QLatin1String(c.file).startsWith(QLatin1String("full/"))) {
            std::cout << "[ SKIPPED  ] " << c.name << ": no tmpfs of our own: " << notMounted.toStdString() << '\n';
            continue;
        }
        // Written anew for each case, so every failure starts from the same three bytes. For the
        // full disk it is the very target of the save; for the other two it is a bystander that
        // must stay untouched.
        QFile old(file("full/scene.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ASSERT_NO_FATAL_FAILURE(expectSaveToldAsFailed(c.file, c.reason));
        // Both folders are listed because a temporary file could be left beside the link or beside
        // the old picture.
        EXPECT_EQ(FolderEntries(folder.path()), QStringList({QStringLiteral("device.png"), QStringLiteral("full")}));
        EXPECT_EQ(FolderEntries(file("full")), QStringList{QStringLiteral("scene.png")});
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old"));
    }
    // MNT_DETACH takes the mount out of the tree even if something still uses it; a folder that is
    // a mount point could not be removed with the rest of the test folder.
    if (mounted) {
        ::umount2(full.constData(), MNT_DETACH);
    }
}

// A save in the middle of a drawing takes the scene as it stands then, and the drawing goes on to the picture it
// would have made anyway.
TEST_F(FrmicePictureSaveTest, ASaveDuringADrawingTakesTheSceneOfThatMoment)
{
    drawPreset1();
    QImage whenAsked;
    // Runs while the scripted dialog is being answered, so whenAsked is the half drawn scene at
    // the moment of the choice, the picture that middle.png has to equal.
    dialogs->whileChoosingFile = [&] { whenAsked = frmice.Picture1->surface().snapshot(); };
    dialogs->files = {file("middle.png")};
    int yields = 0;
    frmice.setYieldHook([&] {
        // Equality, not a lower bound, triggers the save once, even if the drawing or the save
        // itself goes on yielding: the 101st call no longer matches.
        if (++yields == 100) {
            frmice.pictureActions().SaveScene->trigger();
        }
    });
    // The drawing uses random numbers; starting the sequence again makes the finished scene
    // reproducible, so that it can be compared with the reference below pixel for pixel.
    RestartUniformRandom();
    frmice.Iceberg->click();
    // The hook holds references to locals of this test, so it is removed as soon as the drawing is
    // over.
    frmice.setYieldHook({});
    // More than 100 yields means the drawing went on after the save had been asked for.
    ASSERT_GT(yields, 100);
    ASSERT_FALSE(whenAsked.isNull());
    EXPECT_TRUE(SamePicture(QImage(file("middle.png")).convertToFormat(whenAsked.format()), whenAsked));

    const QImage reference = LibraryPictures(frmice.parameters()).scene;
    EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), reference));
    // Guards the test itself: had the scene already been complete at the hundredth yield, the
    // checks above would pass without showing anything about a save in the middle.
    EXPECT_FALSE(SamePicture(whenAsked, reference));
}

// Through the platform window, as a real mouse: the press reaches the surface and the context menu opens.
TEST_F(FrmicePictureSaveTest, ARightClickOffersTheActionsAndDrawsNothing)
{
    drawPreset1();
    const QImage map = frmice.PicM->surface().snapshot();
    const QImage preview = frmice.Pic2->surface().snapshot();
    const FractalParameters parameters = frmice.parameters();
    struct Case {
        SurfaceView* view;
        // The texts in menu order. A separator is an action too and has no text, hence the
        // QString() entries.
        QStringList entries;
    };
    const Case cases[] = {
        {frmice.Picture1,
         {QStringLiteral("Apri…"), QStringLiteral("Salva immagine…"), QStringLiteral("Salva in grande…"),
          QStringLiteral("Copia immagine"), QStringLiteral("Copia parametri"), QStringLiteral("Incolla parametri"),
          QString(), QStringLiteral("Sorprendimi"), QStringLiteral("Varianti…"),
          QStringLiteral("Scena dal vivo"), QString(), QStringLiteral("Viaggio…"),
          QStringLiteral("Guarda crescere"), QString(), QStringLiteral("Guida"), QStringLiteral("Esci")}},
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
                     // The texts are collected first, then the menu is closed without a choice, so
                     // none of its actions runs.
                     popup->close();
                 },
                 false);
        // The click goes to the platform window, which counts from the window's corner, so the
        // point inside the view is converted first.
        const QPoint point = c.view->mapTo(&frmice, QPoint(60, 70));
        QTest::mouseClick(frmice.windowHandle(), Qt::RightButton, Qt::NoModifier, point);
        // The platform window's click may be delivered later through the event loop, so the menu's
        // texts are waited for and not read at once.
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
                 for (QAction* action : menu->actions()) {
                     // Found by its text, so an entry added before it does not change which action
                     // runs. Return then takes the active entry, as it would for someone using the
                     // keyboard.
                     if (action->text() == QStringLiteral("Salva immagine…")) {
                         menu->setActiveAction(action);
                     }
                 }
                 QTest::keyClick(menu, Qt::Key_Return);
             },
             false);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10),
                              frmice.Picture1->mapToGlobal(QPoint(10, 10)));
    // The file is read right after this line without any wait, so the menu, the choice and the
    // save must all be finished when sendEvent returns.
    QCoreApplication::sendEvent(frmice.Picture1, &request);
    EXPECT_TRUE(SamePicture(QImage(file("from-menu.png")).convertToFormat(QImage::Format_RGB32),
                            frmice.Picture1->surface().snapshot()));
}

// Qt's own dialogs, opened for real: a full path typed into the focused name field and Enter save the file; a
// failure shows one message box; the size chooser opens on 4x, which Enter takes.
TEST_F(FrmicePictureSaveTest, TheRealDialogsSaveAFullPathTypedAndTellAFailure)
{
    // From here the scripted answers and the record play no part: each dialog is a real window
    // that has to be answered by an armed callback.
    frmice.pictureActions().setDialogs(std::make_unique<PictureDialogs>());
    struct Case {
        const char* name;
        const char* file;
        bool saves;
    };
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
            // The suggestion is selected as a whole, so the first key typed replaces it; this is
            // why the field is not cleared before the path goes in.
            EXPECT_EQ(field->selectedText(), field->text());
            if (!c.saves) {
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
        // Nothing has been drawn in this test, so the centre in the name is still zero.
        EXPECT_EQ(suggested, QStringLiteral("iceberg_0.00000_0.00000.png"));
        if (c.saves) {
            EXPECT_TRUE(SamePicture(QImage(file(c.file)).convertToFormat(QImage::Format_RGB32),
                                    frmice.Picture1->surface().snapshot()));
            EXPECT_TRUE(message.isEmpty());
        } else {
            EXPECT_TRUE(message.contains(QStringLiteral("non esiste"))) << message.toStdString();
            // The one file is that of the first case; the failed save added neither a picture nor
            // the missing folder.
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
        EXPECT_TRUE(focused->isChecked());
        QTest::keyClick(focused, Qt::Key_Return);
    });
    // Returning 4 shows that Enter accepts the focused choice although no button was clicked.
    EXPECT_EQ(ChoosePosterScale(&frmice, frmice.parameters()), std::optional<int>(4));
    // Each size is the 613 × 445 scene times the factor: for 4× that is 2452 × 1780, for 16× it is
    // 9808 × 7120.
    const char* const sizes[] = {"2× — 1226 × 890 pixel, ", "4× — 2452 × 1780 pixel, ", "8× — 4904 × 3560 pixel, ",
                                 "16× — 9808 × 7120 pixel, "};
    ASSERT_EQ(choices.size(), std::ssize(sizes));
    for (qsizetype index = 0; index < choices.size(); ++index) {
        EXPECT_TRUE(choices[index].startsWith(QString::fromUtf8(sizes[index]))) << choices[index].toStdString();
        // The time and the size of the file follow.
        EXPECT_TRUE(choices[index].contains(QLatin1String(" s, ")) || choices[index].contains(QLatin1String(" min, ")))
            << choices[index].toStdString();
        // Sizes in B, kB and MB all end in this letter, so the check holds whatever unit the
        // estimate comes to.
        EXPECT_TRUE(choices[index].endsWith(QLatin1String("B"))) << choices[index].toStdString();
    }
    QString title;
    int width = 0;
    whenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        width = dialog->width();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape gives no value at all, which a caller can tell from every factor offered.
    EXPECT_EQ(ChoosePosterScale(&frmice, frmice.parameters()), std::nullopt);
    // Room for the title in a bold font and the title bar's buttons.
    QFont bold = frmice.font();
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100);
}

// A folder where a save failed is no place for the next dialog: it opens where the last save worked, else in the
// first folder.
TEST_F(FrmicePictureSaveTest, TheDialogOpensWhereTheLastSaveWorked)
{
    struct Step {
        QString file;
        bool saves;
        // Empty means the folder in which this step's first dialog opened, for the time before a
        // save has worked, when the default depends on the machine.
        QString nextFolder;
    };
    const Step steps[] = {
        {QStringLiteral("/proc/nope.png"), false, QString()},
        {file("saved.png"), true, folder.path()},
        {QStringLiteral("/proc/nope.png"), false, folder.path()},
        {folder.filePath(QStringLiteral("missing/scene.png")), false, folder.path()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file.toStdString());
        record.messages.clear();
        record.suggestedPaths.clear();
        dialogs->files = {step.file};
        QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
        // Counted between the two key presses, so it speaks of the first save alone. The second
        // press serves only to see in which folder the dialog opens next.
        EXPECT_EQ(record.messages.size(), step.saves ? 0 : 1);
        QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(record.suggestedPaths.size(), 2);
        const QString opened = QFileInfo(record.suggestedPaths.at(1)).absolutePath();
        EXPECT_EQ(opened,
                  step.nextFolder.isEmpty() ? QFileInfo(record.suggestedPaths.at(0)).absolutePath() : step.nextFolder);
        EXPECT_NE(opened, QStringLiteral("/proc"));
    }
}

// Qt's own dialog tells the type of a file from its name, never from its contents: in /proc a read can block the
// event thread for ever (/proc/kmsg). A failed save in /proc, the dialog again, then a preset click are all handled.
TEST_F(FrmicePictureSaveTest, TheRealDialogReadsNoFileAndAFailedFolderIsLeft)
{
    frmice.pictureActions().setDialogs(std::make_unique<PictureDialogs>());
    // A PNG whose name does not say so: only its contents tell the type.
    QImage(4, 4, QImage::Format_RGB32).save(file("picture"), "PNG");
    const QString pngType = QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).comment();
    // Establishes that an icon provider left to its defaults does recognise the PNG by its
    // contents. Without this, the different type expected from the dialog further down would prove
    // nothing.
    ASSERT_EQ(QFileIconProvider().type(QFileInfo(file("picture"))), pngType);

    // A save that works comes first, so there is a known folder to return to after the failure in
    // /proc.
    answerFileDialog(file("first.png"));
    frmice.pictureActions().SaveScene->trigger();
    ASSERT_TRUE(QFileInfo::exists(file("first.png")));

    QString message;
    answerFileDialog(QStringLiteral("/proc/nope.png"), &message);
    frmice.pictureActions().SaveScene->trigger();
    EXPECT_TRUE(message.contains(QStringLiteral("L'immagine non è stata salvata"))) << message.toStdString();

    QString opened;
    QString shownType;
    whenModal([&](QWidget* dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(fileDialog, nullptr);
        opened = fileDialog->directory().absolutePath();
        // The images' filter hides the file.
        fileDialog->selectNameFilter(QStringLiteral("Tutti i file (*)"));
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The dialog's model reads folders in the background, so the row may not be there yet when
        // the dialog gets the focus. Column 2 of that model holds the type, after the name and the
        // size.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QAbstractItemModel* model = view->model();
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < model->rowCount(root); ++row) {
                    if (model->index(row, 0, root).data().toString() == QLatin1String("picture")) {
                        shownType = model->index(row, 2, root).data().toString();
                        return true;
                    }
                }
                return false;
            },
            10000));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    frmice.pictureActions().SaveScene->trigger();
    EXPECT_EQ(opened, QDir(folder.path()).absolutePath());
    // If the row never appeared the type would be empty and differ from the PNG type as well, so
    // the next check counts only together with this one.
    EXPECT_FALSE(shownType.isEmpty());
    EXPECT_NE(shownType, pngType);

    frmice.Command3->click();
    // Presets counts from zero, so the third button stands for index 2. That the click takes
    // effect shows that the event thread is not stuck in a read.
    EXPECT_EQ(frmice.parameters().Cx, Presets[2].Cx);
    EXPECT_EQ(frmice.parameters().Cy, Presets[2].Cy);
}

// A save that worked says so in a word over the scene that takes neither the focus nor the keys, and goes by
// itself; a failure says nothing of the kind.
TEST_F(FrmicePictureSaveTest, ASaveThatWorkedIsToldByANoticeThatGoesByItself)
{
    frmice.Text1->setFocus();
    dialogs->files = {folder.filePath(QStringLiteral("missing/scene.png"))};
    frmice.pictureActions().SaveScene->trigger();
    // The failing save has to come before the one that works: a notice, once made, can still be
    // found by name after it has been hidden.
    EXPECT_EQ(frmice.findChild<QLabel*>(QStringLiteral("SaveNotice")), nullptr);

    dialogs->files = {file("told.png")};
    frmice.pictureActions().SaveScene->trigger();
    auto* notice = frmice.findChild<QLabel*>(QStringLiteral("SaveNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Salvata in "))) << notice->text().toStdString();
    // The label's text is checked only by its beginning, while the tool tip must give the path in
    // full.
    EXPECT_EQ(notice->toolTip(), QStringLiteral("Salvata in ") + QDir::toNativeSeparators(file("told.png")));
    EXPECT_EQ(notice->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(QApplication::focusWidget(), frmice.Text1);
    // geometry() counts from the notice's parent and rect() from Picture1 itself, so this
    // comparison takes the notice to be a direct child of Picture1.
    EXPECT_TRUE(frmice.Picture1->rect().contains(notice->geometry()));
    // Typing goes on into the field that has the focus.
    QTest::keyClicks(frmice.Text1, "5");
    EXPECT_TRUE(frmice.Text1->text().endsWith(QLatin1Char('5')));
    // The pointer is read until the notice is gone from view, so the label has to be hidden at the
    // end of its time and not deleted. The 5 seconds on top leave room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), NoticeDuration + 5000);
}

// Under an Italian desktop Qt's own file dialog speaks Italian where the window's Qt translations cover it, folders
// included, and its columns have room for their Italian headings.
TEST_F(FrmicePictureSaveTest, TheRealDialogNamesFoldersInItalianAndItsHeadingsFit)
{
    const DefaultLocale locale(QLocale(QLocale::Italian, QLocale::Italy));
    ASSERT_TRUE(LoadQtItalian(*qApp));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sotto")));
    QString folderType;
    QStringList cut;
    whenModal([&](QWidget* dialog) {
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row) {
                    if (view->model()->index(row, 0, root).data().toString() == QLatin1String("sotto")) {
                        folderType = view->model()->index(row, 2, root).data().toString();
                        return true;
                    }
                }
                return false;
            },
            10000));
        const QHeaderView* header = view->header();
        for (int column = 0; column < header->count(); ++column) {
            const QString heading = view->model()->headerData(column, Qt::Horizontal).toString();
            // The 16 pixels are room around the text: a heading 60 pixels wide needs a column of
            // at least 76. Those that fall short are collected by name for the failure message.
            if (header->sectionSize(column) < QFontMetrics(header->font()).horizontalAdvance(heading) + 16) {
                cut.append(heading);
            }
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Blocks until the callback presses Escape, so folderType and cut are filled once it returns.
    // The chosen path is of no interest here.
    ChoosePictureFile(&frmice, QStringLiteral("Salva immagine"), file("scene.png"));
    // The translators loaded above hang on the application and would leave Qt's texts Italian for
    // the tests that follow. findChildren returns a list of its own, so deleting inside the loop
    // does not disturb it.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    EXPECT_EQ(folderType, QStringLiteral("Cartella"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char(' ')).toStdString();
}

// The folder of the last save that worked is where the save dialog of the next start opens, kept in the user's
// settings under XDG_CONFIG_HOME; a failed save leaves it, and a folder gone since is forgotten.
TEST_F(FrmicePictureSaveTest, TheNextStartOpensWhereTheLastSaveWorked)
{
    const QString kept = file("kept");
    ASSERT_TRUE(QDir().mkpath(kept));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Where a dialog opens with nothing remembered: the user's pictures folder if there is one,
    // else the home folder.
    const QString first = QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    struct Step {
        const char* does;
        std::function<void()> act; // in the window started before
        QString nextFolder;
    };
    auto save = [this](const QString& path) {
        dialogs->files = {path};
        frmice.pictureActions().SaveScene->trigger();
    };
    // The steps build on one another: the failure must leave the folder remembered by the first
    // step, and the removal then takes away that same folder.
    const Step steps[] = {
        {"a save that works", [&] { save(QDir(kept).filePath(QStringLiteral("scene.png"))); }, kept},
        {"a save that fails", [&] { save(QStringLiteral("/proc/nope.png")); }, kept},
        {"the folder removed", [&] { ASSERT_TRUE(QDir(kept).removeRecursively()); }, first},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.does);
        step.act();
        // Declared before the window so that it outlives the dialogs writing to it, and kept apart
        // from record, so that only the new window's dialog is counted.
        ScriptedDialogs::Record asked;
        // Built after the step has acted, as a new start would be: what it knows of the last
        // folder can only come from what was kept outside the first window.
        Frmice started;
        started.pictureActions().setDialogs(std::make_unique<ScriptedDialogs>(asked));
        started.pictureActions().SaveScene->trigger();
        ASSERT_EQ(asked.suggestedPaths.size(), 1);
        EXPECT_EQ(QFileInfo(asked.suggestedPaths.constFirst()).absolutePath(), step.nextFolder);
    }
    const QString settings = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/iceberg/iceberg.conf");
    EXPECT_TRUE(QFileInfo(settings).isFile()) << settings.toStdString();
}
