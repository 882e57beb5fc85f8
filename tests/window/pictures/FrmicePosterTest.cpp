#include "fractal/FractalParameters.h"
#include "window/Frmice.h"
#include "fractal/IcebergScene.h"
#include "window/pictures/PictureActions.h"
#include "window/pictures/PictureDialogs.h"
#include "window/pictures/PosterJob.h"
#include "window/BackgroundJob.h"
#include "window/SurfaceView.h"
#include "surface/UniformRandom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "support/FolderEntries.h"
#include "support/LibraryPictures.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

#include <sys/resource.h>

#include "window_support/ScriptedWindow.h"
#include "support/PictureComparison.h"
#include "window_support/WindowTestSupport.h"
#include "support/SceneSupport.h"

// Posters of the scene: drawn away from the event thread as iceberg-render draws them, while the window goes on;
// one at a time; a cancel or a failure leaves no file.
namespace {
constexpr int PosterWait = 120000;

// What iceberg-render writes for the parameters at the scale after sequence random values, with c given to its last
// digit.
QImage rendererScene(const FractalParameters& parameters, int scale, const QString& sequence, const QString& path)
{
    QProcess render;
    render.start(RenderProgram(),
                 {QStringLiteral("--cx"), QString::number(parameters.Cx, 'g', 17), QStringLiteral("--cy"),
                  QString::number(parameters.Cy, 'g', 17), QStringLiteral("--quality"),
                  parameters.GridStep == HighQualityStep ? QStringLiteral("high") : QStringLiteral("low"),
                  QStringLiteral("--scale"), QString::number(scale), QStringLiteral("--sequence"), sequence,
                  QStringLiteral("--scene"), path, QStringLiteral("--preview"), path + QStringLiteral(".preview.png")});
    EXPECT_TRUE(render.waitForFinished(PosterWait));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    return QImage(path);
}
}

class FrmicePosterTest : public ScriptedWindowTest {
protected:
    // A poster that runs for seconds, once it has drawn its first columns.
    void startLongPoster()
    {
        dialogs->scales = {8};
        dialogs->files = {file("long.png")};
        frmice.pictureActions().SavePoster->trigger();
        ASSERT_TRUE(frmice.pictureActions().posterRunning());
        QTRY_VERIFY_WITH_TIMEOUT(frmice.pictureActions().poster()->progressDialog()->value() > 0, PosterWait);
    }
};

TEST_F(FrmicePosterTest, APosterIsWhatTheRendererDrawsAndTheWindowGoesOnMeanwhile)
{
    struct Case {
        const char* name;
        bool lowQuality;
        bool fromMap; // c from a press on the map, with all its digits; otherwise preset 1
    };
    const Case cases[] = {{"preset 1, high quality", false, false}, {"a press on the map, low quality", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString poster = file(c.lowQuality ? "low.png" : "high.png");
        if (c.lowQuality) {
            QTest::mouseClick(frmice.Check1, Qt::LeftButton);
        }
        if (c.fromMap) {
            // A press only sets the fields; the poster is of the scene on the screen, so the scene is drawn.
            QTest::mouseClick(frmice.PicM, Qt::LeftButton, Qt::NoModifier, QPoint(109, 59));
            frmice.Iceberg->click();
        } else {
            frmice.Command1->click();
        }
        const FractalParameters parameters = frmice.parameters();
        dialogs->scales = {2};
        dialogs->files = {poster};
        record = {};
        QSignalSpy ended(&frmice.pictureActions(), &PictureActions::posterEnded);
        // The offscreen platform leaves the application without an active window once the progress dialog of
        // the last poster has gone, while the platform window still counts as active.
        QApplication::setActiveWindow(&frmice);
        QTest::keyClick(&frmice, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(record.scaleQuestions, 1);
        EXPECT_EQ(record.fileTitles, QStringList{QStringLiteral("Salva in grande")});
        // The suggested name tells the poster's size and where the sequence stood when the scene on the screen
        // began.
        ASSERT_EQ(record.suggestedPaths.size(), 1);
        const QRegularExpressionMatch sequence
            = QRegularExpression(QStringLiteral("-2x-sequenza(\\d+)\\.png$")).match(record.suggestedPaths.constFirst());
        ASSERT_TRUE(sequence.hasMatch()) << record.suggestedPaths.constFirst().toStdString();
        if (!c.fromMap) {
            EXPECT_TRUE(QFileInfo(record.suggestedPaths.value(0))
                            .fileName()
                            .startsWith(QStringLiteral("iceberg_-0.64100_0.34700-2x-sequenza")));
        }
        const QImage screen = frmice.Picture1->surface().snapshot();
        ASSERT_TRUE(frmice.pictureActions().posterRunning());
        QProgressDialog* progress = frmice.pictureActions().poster()->progressDialog();
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->windowModality(), Qt::NonModal);
        EXPECT_TRUE(progress->labelText().contains(QStringLiteral("1226 × 890")))
            << progress->labelText().toStdString();
        EXPECT_NE(progress->findChild<QPushButton*>(), nullptr);
        EXPECT_EQ(progress->findChild<QPushButton*>()->text(), QStringLiteral("Annulla"));

        // The window's own drawing, with the process's sequence, comes out as without the poster.
        RestartUniformRandom();
        frmice.Iceberg->click();
        EXPECT_TRUE(SamePicture(frmice.Picture1->surface().snapshot(), LibraryPictures(parameters).scene));

        ASSERT_TRUE(ended.count() > 0 || ended.wait(PosterWait));
        EXPECT_FALSE(frmice.pictureActions().posterRunning());
        EXPECT_TRUE(record.messages.isEmpty()) << record.messages.join(QLatin1Char('\n')).toStdString();
        auto* notice = frmice.findChild<QLabel*>(QStringLiteral("SaveNotice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->toolTip().endsWith(QFileInfo(poster).fileName())) << notice->toolTip().toStdString();
        const QImage rendered = rendererScene(parameters, 2, sequence.captured(1), file("rendered.png"));
        EXPECT_EQ(rendered.size(), QSize(1226, 890));
        EXPECT_TRUE(SamePicture(QImage(poster).convertToFormat(rendered.format()), rendered));
        // The screen's stars: every one of the screen's white star pixels lies under a dot of the poster.
        int stars = 0;
        for (int y = 0; y < 140; ++y) {
            for (int x = 0; x < SceneWidth; ++x) {
                if (PixelOf(screen, x, y) == Rgb(255, 255, 255)) {
                    ++stars;
                    int brightest = 0;
                    for (int py = std::max(0, 2 * y - 1); py <= 2 * y + 2; ++py) {
                        for (int px = std::max(0, 2 * x - 1); px <= std::min(2 * x + 2, 2 * SceneWidth - 1); ++px) {
                            brightest = std::max(brightest, qGray(rendered.pixel(px, py)));
                        }
                    }
                    EXPECT_GT(brightest, 200) << "no star at " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(stars, 50);
    }
}

TEST_F(FrmicePosterTest, ASecondPosterIsRefusedWithAWordWhileTheFirstRuns)
{
    startLongPoster();
    PosterJob* first = frmice.pictureActions().poster();
    dialogs->scales = {2};
    dialogs->files = {file("second.png")};
    frmice.pictureActions().SavePoster->trigger();
    EXPECT_EQ(record.messages, QStringList{QStringLiteral("Un'immagine in grande è già in preparazione.")});
    EXPECT_EQ(record.scaleQuestions, 1);
    EXPECT_EQ(frmice.pictureActions().poster(), first);

    // The real message leaves the progress dialog in view.
    frmice.pictureActions().setDialogs(std::make_unique<PictureDialogs>());
    const QRect progress = first->progressDialog()->frameGeometry();
    QRect box;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); open && open->isVisible()) {
            poll.stop();
            box = open->frameGeometry();
            open->accept();
        }
    });
    poll.start(20);
    frmice.pictureActions().SavePoster->trigger();
    ASSERT_FALSE(box.isNull());
    EXPECT_FALSE(box.intersects(progress)) << "box at (" << box.x() << ", " << box.y() << ")";
    first->cancel();
}

TEST_F(FrmicePosterTest, TheProgressDialogTakesTheKeyboardAndEscCancels)
{
    startLongPoster();
    QSignalSpy ended(&frmice.pictureActions(), &PictureActions::posterEnded);
    QProgressDialog* progress = frmice.pictureActions().poster()->progressDialog();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), progress, 5000);
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : progress, Qt::Key_Escape);
    EXPECT_FALSE(progress->isVisible());
    ASSERT_TRUE(ended.wait(PosterWait));
    EXPECT_FALSE(frmice.pictureActions().posterRunning());
    EXPECT_TRUE(record.messages.isEmpty());
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
}

TEST_F(FrmicePosterTest, AnnullaStopsThePosterAndLeavesNoFile)
{
    startLongPoster();
    QSignalSpy ended(&frmice.pictureActions(), &PictureActions::posterEnded);
    QProgressDialog* progress = frmice.pictureActions().poster()->progressDialog();
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(progress->isVisible());
    ASSERT_TRUE(ended.wait(PosterWait));
    EXPECT_FALSE(frmice.pictureActions().posterRunning());
    EXPECT_TRUE(record.messages.isEmpty());
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
}

// An "Annulla" that comes after the poster was written but before the window heard of it still wins: the commit
// is the window's, after the cancel.
TEST_F(FrmicePosterTest, AnnullaAfterTheWriteStillLeavesNoFile)
{
    dialogs->scales = {2};
    dialogs->files = {file("poster.png")};
    QSignalSpy ended(&frmice.pictureActions(), &PictureActions::posterEnded);
    frmice.pictureActions().SavePoster->trigger();
    ASSERT_TRUE(frmice.pictureActions().posterRunning());
    // Without events the window hears nothing of the job's end; 2x is drawn and written in well under a second.
    QThread::sleep(4);
    frmice.pictureActions().poster()->cancel();
    ASSERT_TRUE(ended.count() > 0 || ended.wait(PosterWait));
    EXPECT_TRUE(record.messages.isEmpty()) << record.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty()) << FolderEntries(folder.path()).join(' ').toStdString();
}

// A poster too large for the memory that is left is told in Italian, with what it needs, and the window goes on.
TEST_F(FrmicePosterTest, TooLittleMemoryIsToldAndTheWindowGoesOn)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "AddressSanitizer holds more address space than any limit the test could set";
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    qint64 used = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) {
            used = line.mid(7).trimmed().split(' ').constFirst().toLongLong() * 1024;
        }
    }
    ASSERT_GT(used, 0);
    rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    // Room for the poster's thread, not for a 16x poster's 661 MB.
    const rlimit tight{rlim_t(used + (200 << 20)), before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    dialogs->scales = {16};
    dialogs->files = {file("huge.png")};
    QSignalSpy ended(&frmice.pictureActions(), &PictureActions::posterEnded);
    frmice.pictureActions().SavePoster->trigger();
    const bool endedInTime = ended.count() > 0 || ended.wait(PosterWait);
    ::setrlimit(RLIMIT_AS, &before);
    ASSERT_TRUE(endedInTime);
    ASSERT_EQ(record.messages.size(), 1);
    EXPECT_TRUE(record.messages.constFirst().contains(
        QStringLiteral("L'immagine di 9808 × 7120 pixel richiede 661 MB di memoria, più di quanta ce ne sia.")))
        << record.messages.constFirst().toStdString();
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
    frmice.Command2->click();
    EXPECT_NE(frmice.Picture1->surface().snapshot(), MakeSceneSurface().snapshot());
}

// The folder goes away while the poster is drawn: its write fails at the end, and that is told.
TEST_F(FrmicePosterTest, AFailedWriteIsToldOnceAndLeavesNoFile)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("gone")));
    dialogs->scales = {2};
    dialogs->files = {file("gone/poster.png")};
    QSignalSpy ended(&frmice.pictureActions(), &PictureActions::posterEnded);
    frmice.pictureActions().SavePoster->trigger();
    ASSERT_TRUE(frmice.pictureActions().posterRunning());
    ASSERT_TRUE(QDir(file("gone")).removeRecursively());
    ASSERT_TRUE(ended.wait(PosterWait));
    ASSERT_EQ(record.messages.size(), 1);
    EXPECT_TRUE(record.messages.constFirst().contains(QDir::toNativeSeparators(file("gone/poster.png"))));
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
}

// No thread to be had for the poster (a limit on processes): that is told once, its dialog closes, no file is left
// and the next poster may start.
TEST_F(FrmicePosterTest, AThreadThatCannotStartIsToldAndTheDialogCloses)
{
    BackgroundJob::setThreadStarter([](const std::function<void()>&) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    dialogs->scales = {2};
    dialogs->files = {file("poster.png")};
    QSignalSpy ended(&frmice.pictureActions(), &PictureActions::posterEnded);
    frmice.pictureActions().SavePoster->trigger();
    QPointer<QProgressDialog> progress
        = frmice.pictureActions().posterRunning() ? frmice.pictureActions().poster()->progressDialog() : nullptr;
    const bool told = ended.wait(10000);
    BackgroundJob::setThreadStarter({});
    ASSERT_TRUE(told) << "the poster's end was never told";
    EXPECT_FALSE(frmice.pictureActions().posterRunning());
    EXPECT_TRUE(progress.isNull() || !progress->isVisible());
    ASSERT_EQ(record.messages.size(), 1);
    EXPECT_TRUE(record.messages.constFirst().contains(QStringLiteral("thread"))) << record.messages.constFirst().toStdString();
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
}

TEST(FrmicePosterEndTest, EndAndClosingEndTheProcessAtOnceDuringAPosterAndLeaveNoFile)
{
    for (const char* mode : {"end-during-poster", "close-during-poster", "end-during-poster-write"}) {
        SCOPED_TRACE(mode);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ExpectQuietEnd(RunWindowSession({QLatin1String(mode), folder.path()}, 120000));
        EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
    }
}
