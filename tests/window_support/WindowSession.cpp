// One session of the window, for the tests that watch how the process ends. Modes:
//   end-idle            END is clicked while nothing draws
//   end-during-scene    END is clicked while a scene draws
//   close-idle          the window is closed while nothing draws
//   close-during-scene  the window is closed while a scene draws
//   end-at-yield N      END is clicked, or the window is closed, at the Nth hand-over to the event loop of preset
//   close-at-yield N    1's drawing, into which an Iceberg click nests: the first yield starts the nested scene,
//                       whose 501 yields follow; then the preset's own scene goes on up to yield 1002
//   draw-and-end        preset 1 draws, the whole window is painted, then END is clicked
//   quit-idle           Ctrl+Q is pressed while nothing draws
//   quit-during-scene   Ctrl+Q is pressed while a scene draws
//   end-during-poster FOLDER    END is clicked, or the window is closed, while a poster at 8x is drawn into
//   close-during-poster FOLDER  FOLDER/poster.png
//   end-during-poster-write FOLDER  END is clicked while a JPEG poster at 6x is written, to a temporary file with a
//                               name as on a file system without O_TMPFILE
//   end-after-session FOLDER  with a journal in FOLDER, presets 1 to 3 draw, the Diario opens, a poster at 2x is
//                             written to FOLDER/poster.png and a journey plays; then, with every scene recorded, the
//                             Diario deletes the newest scene and stars the oldest, the time of the steady clock in
//                             nanoseconds goes to FOLDER/ended-at and END is clicked, while the deletion's notice
//                             shows
// Where the process should end inside a drawing, reaching the end of the drawing is reported on standard output
// and with status 3; a drawing that did not come out as it should, with status 5.
#include "surface/BasePictures.h"
#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/ParameterText.h"
#include "window/pictures/PictureActions.h"
#include "window/pictures/PosterJob.h"
#include "journal/Journal.h"
#include "window/journal/JournalControls.h"
#include "window/journal/JournalDialog.h"
#include "window/journal/JournalModel.h"
#include "window/journey/JourneyPlayer.h"
#include "window_support/PostedClick.h"
#include "window_support/ScriptedDialogs.h"
#include "window/SurfaceView.h"
#include "files/ReplacingFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// As the title bar's close button does: a close request to the platform window, not a call on the widget.
void postCloseRequest(Frmice& frmice)
{
    QCoreApplication::postEvent(frmice.windowHandle(), new QCloseEvent);
}

// As the keyboard does: the key press goes through the window's shortcuts, which need an active window.
void postCtrlQ(Frmice& frmice)
{
    frmice.activateWindow();
    QDeadlineTimer deadline(10000);
    while (!frmice.isActiveWindow() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QCoreApplication::postEvent(&frmice, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier));
    QCoreApplication::postEvent(&frmice, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier));
}

[[noreturn]] void quit(const char* message, int status)
{
    std::puts(message);
    std::fflush(stdout);
    std::_Exit(status);
}

// Counts the hand-overs and does what the window's own hook does with them: shows what was drawn, then lets the
// waiting events be handled; at the chosen one, END or the close request is made to wait first.
void endAtYield(Frmice& frmice, bool close, long yield)
{
    frmice.setYieldHook([&frmice, close, yield, yields = 0L]() mutable {
        for (SurfaceView* view : {frmice.PicM, frmice.Pic2, frmice.Picture1}) {
            view->showChanges();
        }
        if (++yields == yield) {
            if (close) {
                postCloseRequest(frmice);
            } else {
                PostClick(frmice.Command6);
            }
        }
        QCoreApplication::processEvents();
    });
    QTimer::singleShot(0, &frmice, [&frmice] {
        PostClick(frmice.Iceberg);
        frmice.Command1->click();
        quit("the drawing was finished", 3);
    });
}

// Once the poster has drawn its first columns, or once it is being written, END or the close request; the
// poster must not come to its end.
void endDuringPoster(Frmice& frmice, bool close, bool whileWriting, const QString& folder,
                     ScriptedDialogs::Record& record)
{
    auto dialogs = std::make_unique<ScriptedDialogs>(record);
    // At 8x the drawing lasts long enough to be caught. A JPEG's write does at 6x too, since its encoder runs on one
    // core, and the whole drawing before it costs less than half as much (the sanitizers' run on two cores spent two
    // minutes on it at 8x).
    dialogs->scales = {whileWriting ? 6 : 8};
    dialogs->files
        = {QDir(folder).filePath(whileWriting ? QStringLiteral("poster.jpg") : QStringLiteral("poster.png"))};
    frmice.pictureActions().setDialogs(std::move(dialogs));
    QObject::connect(&frmice.pictureActions(), &PictureActions::posterEnded,
                     [] { quit("the poster came to its end", 3); });
    QTimer::singleShot(0, &frmice, [&frmice, close, whileWriting, folder] {
        frmice.pictureActions().SavePoster->trigger();
        if (!frmice.pictureActions().posterRunning()) {
            quit("no poster was started", 5);
        }
        auto* poll = new QTimer(&frmice);
        QObject::connect(poll, &QTimer::timeout, [&frmice, close, whileWriting, folder, poll] {
            const PosterJob* poster = frmice.pictureActions().poster();
            if (whileWriting ? poster->writing() : poster->progressDialog()->value() > 0) {
                poll->stop();
                if (whileWriting
                    && QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) {
                    quit("no temporary file was there to be taken away", 5);
                }
                if (close) {
                    postCloseRequest(frmice);
                } else {
                    PostClick(frmice.Command6);
                }
            }
        });
        poll->start(whileWriting ? 1 : 10);
    });
}

// What a longer session leaves behind it: a journal written, the Diario, a poster, a journey's drawings.
void endAfterSession(Frmice& frmice, const QString& folder, ScriptedDialogs::Record& record)
{
    auto* journal = new Journal(QDir(folder).filePath(QStringLiteral("journal.sqlite")), &frmice);
    auto* controls = new JournalControls(frmice.shownScene(), *journal);
    controls->setTell([](const QString&) { quit("the journal told of a failure", 5); });
    auto dialogs = std::make_unique<ScriptedDialogs>(record);
    dialogs->scales = {2};
    dialogs->files = {QDir(folder).filePath(QStringLiteral("poster.png"))};
    frmice.pictureActions().setDialogs(std::move(dialogs));
    auto* player = new JourneyPlayer(&frmice);
    QObject::connect(
        &frmice.pictureActions(), &PictureActions::posterEnded, &frmice, [&frmice, journal, player, controls] {
            Journey journey;
            journey.keyframes = {Keyframe{{-0.641, 0.347}}, Keyframe{{-0.2, 0.7}}};
            journey.seconds = 2.0;
            journey.fps = 10;
            journey.quality = Quality::Low;
            player->setJourney(journey);
            player->play();
            QTimer::singleShot(500, &frmice, [&frmice, journal, player, controls] {
                if (player->shownFrame() < 0) {
                    quit("the journey showed no frame", 5);
                }
                journal->waitForRecords();
                JournalDialog* diary = controls->dialog();
                if (diary->Rows->rowCount() != 3) {
                    quit("the Diario did not show the three scenes", 5);
                }
                diary->Scenes->setCurrentIndex(diary->Rows->index(0));
                diary->Delete->click();
                diary->Scenes->setCurrentIndex(diary->Rows->index(1));
                diary->Favourite->click();
                if (!diary->Notice->isVisible()) {
                    quit("the deletion's notice did not show", 5);
                }
                QFile endedAt(QFileInfo(journal->path()).dir().filePath(QStringLiteral("ended-at")));
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                if (!endedAt.open(QIODevice::WriteOnly)
                    || endedAt.write(QByteArray::number(qint64(std::chrono::nanoseconds(now).count()))) < 0) {
                    quit("the time could not be written", 5);
                }
                endedAt.close();
                PostClick(frmice.Command6);
            });
        });
    QTimer::singleShot(0, &frmice, [&frmice, controls] {
        for (QPushButton* preset : {frmice.Command1, frmice.Command2, frmice.Command3}) {
            preset->click();
        }
        controls->ShowJournal->trigger();
        frmice.pictureActions().SavePoster->trigger();
        if (!frmice.pictureActions().posterRunning()) {
            quit("no poster was started", 5);
        }
    });
}

// Preset 1 must have drawn its preview and its scene, and the fields must have read their own texts back.
void drawAndEnd(Frmice& frmice)
{
    QTimer::singleShot(0, &frmice, [&frmice] {
        frmice.Command1->click();
        frmice.grab();
        const ParameterPoint shown = PresetAsShown(1, QLocale());
        if (frmice.parameters().Cx != shown.Cx || frmice.parameters().Cy != shown.Cy
            || frmice.Text1->text() != WriteParameterText(shown.Cx, QLocale())) {
            quit("the fields did not read back preset 1", 5);
        }
        if (frmice.Pic2->surface().snapshot() == MakePreviewSurface().snapshot()
            || frmice.Picture1->surface().snapshot() == MakeSceneSurface().snapshot()) {
            quit("preset 1 drew nothing", 5);
        }
        PostClick(frmice.Command6);
    });
}
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    const bool atYield = mode == QLatin1String("end-at-yield") || mode == QLatin1String("close-at-yield");
    const bool duringPosterWrite = mode == QLatin1String("end-during-poster-write");
    const bool duringPoster = mode == QLatin1String("end-during-poster") || mode == QLatin1String("close-during-poster")
        || duringPosterWrite;
    const bool afterSession = mode == QLatin1String("end-after-session");
    bool yieldRead = false;
    const long yield = arguments.value(1).toLong(&yieldRead);
    if (arguments.size() != (atYield || duringPoster || afterSession ? 2 : 1)
        || (atYield && (!yieldRead || yield < 1))) {
        std::fputs("usage: window-session end-idle|end-during-scene|close-idle|close-during-scene|draw-and-end|\n"
                   "                      quit-idle|quit-during-scene\n"
                   "       window-session end-at-yield|close-at-yield N\n"
                   "       window-session end-during-poster|close-during-poster|end-during-poster-write FOLDER\n"
                   "       window-session end-after-session FOLDER\n",
                   stderr);
        return 2;
    }
    ScriptedDialogs::Record record;
    Frmice frmice;
    frmice.show();

    if (mode == QLatin1String("close-idle")) {
        QTimer::singleShot(0, &frmice, [&frmice] { postCloseRequest(frmice); });
        return application.exec();
    }
    if (mode == QLatin1String("end-idle")) {
        QTimer::singleShot(0, &frmice, [&frmice] { PostClick(frmice.Command6); });
    } else if (mode == QLatin1String("quit-idle")) {
        QTimer::singleShot(0, &frmice, [&frmice] { postCtrlQ(frmice); });
    } else if (mode == QLatin1String("quit-during-scene")) {
        QTimer::singleShot(0, &frmice, [&frmice] {
            postCtrlQ(frmice);
            frmice.Iceberg->click();
            quit("the scene was drawn to its end", 3);
        });
    } else if (duringPoster) {
        if (duringPosterWrite) {
            UseNamelessTemporaryFiles(false);
        }
        endDuringPoster(frmice, mode == QLatin1String("close-during-poster"), duringPosterWrite, arguments.value(1),
                        record);
    } else if (afterSession) {
        endAfterSession(frmice, arguments.value(1), record);
    } else if (atYield) {
        endAtYield(frmice, mode == QLatin1String("close-at-yield"), yield);
    } else if (mode == QLatin1String("draw-and-end")) {
        drawAndEnd(frmice);
    } else if (mode == QLatin1String("end-during-scene") || mode == QLatin1String("close-during-scene")) {
        QTimer::singleShot(0, &frmice, [&frmice, &mode] {
            if (mode == QLatin1String("end-during-scene")) {
                PostClick(frmice.Command6);
            } else {
                postCloseRequest(frmice);
            }
            // The scene's first yield handles what was just posted.
            frmice.Iceberg->click();
            quit("the scene was drawn to its end", 3);
        });
    } else {
        std::fputs("unknown mode\n", stderr);
        return 2;
    }
    application.exec();
    std::puts("the event loop ended");
    return 4;
}
