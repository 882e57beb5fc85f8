#include "fractal/ScenePictures.h"
#include "support/DecodedVideo.h"
#include "support/Pixels.h"
#include "surface/BasePictures.h"
#include "window/BackgroundJob.h"
#include "window/BesideWindowPlace.h"
#include "window/Frmice.h"
#include "support/DefaultLocale.h"
#include "support/FolderSnapshot.h"
#include "window_support/LibraryItalian.h"
#include "files/FileNames.h"
#include "journey/JourneyFile.h"
#include "window/journey/JourneyDialog.h"
#include "window/journey/JourneyView.h"
#include "window/journey/KeyframeThumbnails.h"
#include "window/SurfaceView.h"
#include "window/WindowSettings.h"
#include "window/journey/JourneyExportJob.h"
#include "window/journey/JourneyPlayer.h"
#include "window/QtTranslations.h"
#include "support/ShortTrip.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QProgressDialog>
#include <QTableWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
Journey tripOf(int frames, int fps, bool loop)
{
    return ShortTrip(frames, fps, loop);
}

void click(QDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

QTableWidget& keyframeTable(QDialog& dialog)
{
    return *dialog.findChild<QTableWidget*>(QStringLiteral("Keyframes"));
}

void selectRow(QDialog& dialog, int row)
{
    keyframeTable(dialog).setCurrentCell(row, 1);
}

void forgetKeptJourney()
{
    KeepSettings({{Setting::Journey, QVariant()}, {Setting::JourneyFile, QVariant()}, {Setting::JourneyChanged, QVariant()}});
}

// Each test begins without the journey an earlier one left in the settings.
class JourneyDialogTest : public testing::Test {
protected:
    void SetUp() override { forgetKeptJourney(); }
};

// Answers the dialog's questions as a test tells it, and counts them.
struct ScriptedAsks : JourneyDialogAsks {
    QString open;
    QString save;
    bool discard = false;
    int discardAsked = 0;
    int openAsked = 0;
    QStringList told;
    QString fileToOpen(QWidget*) override
    {
        ++openAsked;
        return open;
    }
    QString suggested;
    QString fileToSave(QWidget*, const QString& suggestion) override
    {
        suggested = suggestion;
        return save;
    }
    std::function<void()> whileDiscardAsked;
    bool mayDiscardChanges(QWidget*) override
    {
        ++discardAsked;
        if (whileDiscardAsked) {
            whileDiscardAsked();
        }
        return discard;
    }
    std::optional<JourneyExportChoice> choice;
    QString exportName;
    int choiceAsked = 0;
    std::optional<JourneyExportChoice> exportChoice(QWidget*, const Journey&) override
    {
        ++choiceAsked;
        return choice;
    }
    QString exportPath(QWidget*, const JourneyExportChoice&) override { return exportName; }
    void tell(QWidget*, const QString& message) override { told << message; }
};

// The window shown and its journey dialog opened as the user opens it; nullptr when either does not come.
JourneyDialog* openedWithCtrlJ(Frmice& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return nullptr;
    }
    QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
    return window.findChild<JourneyDialog*>();
}

ScriptedAsks& scriptAsks(JourneyDialog& dialog)
{
    auto asks = std::make_unique<ScriptedAsks>();
    ScriptedAsks& kept = *asks;
    dialog.setAsks(std::move(asks));
    return kept;
}

QLabel& statusOf(QDialog& dialog)
{
    return *dialog.findChild<QLabel*>(QStringLiteral("FrameC"));
}

bool waitForFrame(JourneyPlayer& player, int frame)
{
    return QTest::qWaitFor([&] { return player.shownFrame() == frame; }, 30000);
}

std::vector<std::pair<double, double>> keyframesOf(const Journey& journey)
{
    std::vector<std::pair<double, double>> pairs;
    for (const ParameterPoint& c : journey.keyframes) {
        pairs.emplace_back(c.Cx, c.Cy);
    }
    return pairs;
}
}

TEST_F(JourneyDialogTest, KeyframesAreTheWindowsCInTheOrderGiven)
{
    const std::vector<ParameterPoint> cs{{-0.641, 0.347}, {-0.2, 0.7}, {0.25, -0.1}};
    std::size_t next = 0;
    JourneyDialog dialog([&] { return cs[next++ % cs.size()]; });
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("Play"))->isEnabled());
    for (int count = 0; count < 3; ++count) {
        click(dialog, "AddKeyframe");
    }
    using Pairs = std::vector<std::pair<double, double>>;
    EXPECT_EQ(keyframesOf(dialog.journey()), (Pairs{{-0.641, 0.347}, {-0.2, 0.7}, {0.25, -0.1}}));
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("Play"))->isEnabled());
    selectRow(dialog, 2);
    click(dialog, "KeyframeUp");
    EXPECT_EQ(keyframesOf(dialog.journey()), (Pairs{{-0.641, 0.347}, {0.25, -0.1}, {-0.2, 0.7}}));
    selectRow(dialog, 0);
    click(dialog, "KeyframeDown");
    EXPECT_EQ(keyframesOf(dialog.journey()), (Pairs{{0.25, -0.1}, {-0.641, 0.347}, {-0.2, 0.7}}));
    selectRow(dialog, 1);
    click(dialog, "RemoveKeyframe");
    EXPECT_EQ(keyframesOf(dialog.journey()), (Pairs{{0.25, -0.1}, {-0.2, 0.7}}));

    // Saved and opened again in another dialog, the journey is the same; a bad file changes nothing.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trip.json"));
    ASSERT_TRUE(dialog.saveFile(path).isEmpty());
    JourneyDialog other([] { return ParameterPoint{0.0, 0.0}; });
    ASSERT_TRUE(other.openFile(path).isEmpty());
    EXPECT_EQ(keyframesOf(other.journey()), keyframesOf(dialog.journey()));
    EXPECT_EQ(other.journey().seconds, dialog.journey().seconds);
    EXPECT_FALSE(other.openFile(folder.filePath(QStringLiteral("none.json"))).isEmpty());
    EXPECT_EQ(keyframesOf(other.journey()), keyframesOf(dialog.journey()));
}

TEST_F(JourneyDialogTest, PlayerShowsTheFrameAskedForAsItsStill)
{
    const Journey journey = tripOf(5, 10, false);
    JourneyPlayer player;
    QSignalSpy shown(&player, &JourneyPlayer::frameShown);
    player.setJourney(journey);
    // Seeks during a drawing: only the last one asked for is drawn after it.
    player.seek(1);
    player.seek(2);
    player.seek(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty() && shown.last().at(0).toInt() == 3; }, 30000));
    QTest::qWait(100);
    std::vector<int> frames;
    for (const QList<QVariant>& signal : shown) {
        frames.push_back(signal.at(0).toInt());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 3}));
    const std::optional<QImage> still
        = DrawScenePicture(JourneyFrameParameters(journey, JourneyFramePoints(journey)[3]), 1);
    EXPECT_TRUE(still && shown.last().at(1).value<QImage>() == *still);
}

// Faster than frames can be drawn: frames are dropped rather than queued, and the end comes on time.
TEST_F(JourneyDialogTest, PlaybackKeepsTimeByDroppingFrames)
{
    const Journey journey = tripOf(60, 120, false); // half a second
    JourneyPlayer player;
    player.setJourney(journey);
    QSignalSpy shown(&player, &JourneyPlayer::frameShown);
    QSignalSpy finished(&player, &JourneyPlayer::finished);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
    shown.clear();
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 30000));
    std::vector<int> frames;
    for (const QList<QVariant>& signal : shown) {
        frames.push_back(signal.at(0).toInt());
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), 59);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end()) << "a frame shown twice";
    EXPECT_LT(frames.size(), 60u) << "no frame dropped at 120 frames a second";
    EXPECT_FALSE(player.isPlaying());
}

// A frame that memory does not suffice for is left out: the player shows the next one asked for, and playback goes
// on to its end, instead of waiting for good for the frame that never came.
TEST_F(JourneyDialogTest, AFrameThatCannotBeDrawnIsLeftOut)
{
    const Journey journey = tripOf(10, 20, false);
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    // Frames 2 and 5 run out of memory whenever they are drawn.
    const JourneyPlayer::FrameDrawer drawFrame = [&](const PlayerFrame& asked) {
        for (const int frame : {2, 5}) {
            if (asked.parameters.Cx == points[std::size_t(frame)].Cx
                && asked.parameters.Cy == points[std::size_t(frame)].Cy) {
                throw std::bad_alloc();
            }
        }
        return JourneyPlayer::DrawFrame(asked);
    };
    JourneyPlayer player(nullptr, drawFrame);
    QSignalSpy shown(&player, &JourneyPlayer::frameShown);
    QSignalSpy finished(&player, &JourneyPlayer::finished);
    player.setJourney(journey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
    player.seek(2);
    QTest::qWait(300);
    player.seek(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.last().at(0).toInt() == 3; }, 30000))
        << "no frame after the failed one";
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 30000)) << "playback stopped at a failed frame";
    EXPECT_EQ(shown.last().at(0).toInt(), 9);
    for (const QList<QVariant>& signal : shown) {
        const int frame = signal.at(0).toInt();
        EXPECT_TRUE(frame != 2 && frame != 5) << "frame " << frame << " shown, which was not drawn";
    }
}

// Frames are drawn as the window's background jobs: where the system gives no thread, no frame comes and nothing
// waits for one; once threads are there again, the next seek draws.
TEST_F(JourneyDialogTest, PlayerWithoutAThreadShowsNothingAndGoesOnLater)
{
    const Journey journey = tripOf(10, 20, false);
    JourneyPlayer player;
    QSignalSpy shown(&player, &JourneyPlayer::frameShown);
    BackgroundJob::setThreadStarter([](const std::function<void()>&) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    player.setJourney(journey);
    player.play();
    QTest::qWait(300);
    player.pause();
    player.seek(4);
    QTest::qWait(100);
    BackgroundJob::setThreadStarter({});
    EXPECT_TRUE(shown.isEmpty());
    player.seek(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
    EXPECT_EQ(shown.last().at(0).toInt(), 3);
}

// A frame that takes longer than a frame's time is drawn several at once, no more than the player's bound; at a K
// that even so cannot keep a few frames a second, playback falls back to a smaller K and says so, while stills stay
// at the screen's K, a pause returns to it and the next play tries it again.
TEST_F(JourneyDialogTest, PlaybackDrawsAheadAndFallsBackToASmallerScale)
{
    std::atomic<int> atOnce{0};
    std::atomic<int> mostAtOnce{0};
    const JourneyPlayer::FrameDrawer drawFrame = [&](const PlayerFrame& asked) -> std::optional<QImage> {
        const int now = ++atOnce;
        for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
        }
        // A frame at K = 2 takes 0.2 s, which four at once make 20 frames a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(asked.scale == 1 ? 40 : 200));
        --atOnce;
        QImage picture(SceneWidth * asked.scale, SceneHeight * asked.scale, QImage::Format_RGB32);
        picture.fill(Qt::black);
        return picture;
    };
    Journey journey = tripOf(60, 60, true);
    {
        SCOPED_TRACE("at K = 1");
        JourneyPlayer player(nullptr, drawFrame);
        QSignalSpy shown(&player, &JourneyPlayer::frameShown);
        player.setJourney(journey);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
        mostAtOnce = 0;
        player.play();
        QTest::qWait(600);
        player.pause();
        EXPECT_GE(mostAtOnce.load(), 2) << "one frame at a time";
        EXPECT_LE(mostAtOnce.load(), JourneyPlayer::MostDrawingsAtOnce);
    }
    {
        SCOPED_TRACE("at K = 2");
        JourneyPlayer player(nullptr, drawFrame);
        QSignalSpy shown(&player, &JourneyPlayer::frameShown);
        player.setScreenScale(2);
        QSignalSpy fellBack(&player, &JourneyPlayer::playingScaleChanged);
        player.setJourney(journey);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
        EXPECT_EQ(shown.last().at(1).value<QImage>().width(), 2 * SceneWidth);
        player.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fellBack.isEmpty(); }, 30000));
        EXPECT_EQ(fellBack.last().at(0).toInt(), 1);
        EXPECT_EQ(player.playingScale(), 1);
        EXPECT_EQ(player.screenScale(), 2);
        shown.clear();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !shown.isEmpty() && shown.last().at(1).value<QImage>().width() == SceneWidth; }, 30000));
        // Paused, it is back at the screen's K, and the frame it stopped at becomes a still at that K.
        const int stoppedAt = player.shownFrame();
        shown.clear();
        fellBack.clear();
        player.pause();
        EXPECT_EQ(player.playingScale(), 2);
        ASSERT_EQ(fellBack.size(), 1);
        EXPECT_EQ(fellBack.last().at(0).toInt(), 2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000)) << "the frame paused at left at K = 1";
        EXPECT_EQ(shown.last().at(0).toInt(), stoppedAt);
        EXPECT_EQ(shown.last().at(1).value<QImage>().width(), 2 * SceneWidth);
        QTest::qWait(400);
        shown.clear();
        player.seek(10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
        EXPECT_EQ(shown.last().at(1).value<QImage>().width(), 2 * SceneWidth) << "a still below the screen's K";
        // Another play tries the screen's K again.
        player.play();
        EXPECT_EQ(player.playingScale(), 2);
        player.pause();
    }
}

TEST_F(JourneyDialogTest, ExportWritesTheVideoAndCancelLeavesNone)
{
    QTemporaryDir folder;
    JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
    dialog.setJourney(tripOf(3, 5, false));
    const QString path = folder.filePath(QStringLiteral("trip.apng"));
    ASSERT_TRUE(dialog.exportTo(path, 1).isEmpty());
    QSignalSpy ended(dialog.exportJob(), &JourneyExportJob::ended);
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_TRUE(ended.first().at(0).toBool()) << ended.first().at(1).toString().toStdString();
    EXPECT_EQ(DecodeVideo(path).frames.size(), 3u);

    dialog.setJourney(tripOf(3000, 30, false));
    const QString stopped = folder.filePath(QStringLiteral("long.mp4"));
    ASSERT_TRUE(dialog.exportTo(stopped, 1).isEmpty());
    QSignalSpy cancelled(dialog.exportJob(), &JourneyExportJob::ended);
    QTest::qWait(300);
    dialog.exportJob()->cancel();
    ASSERT_TRUE(cancelled.wait(60000));
    EXPECT_FALSE(cancelled.first().at(0).toBool());
    EXPECT_TRUE(cancelled.first().at(1).toString().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(stopped));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("trip.apng")});
}

// Holds the background jobs' threads at their start until released, as a busy machine may; a test that waits
// for nothing else releases them after a while.
struct HeldJobThreads {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::atomic<bool> released{false};
    std::thread releaser;

    HeldJobThreads()
    {
        BackgroundJob::setThreadStarter([opened = opened](std::function<void()> run) {
            return std::thread([opened, run = std::move(run)] {
                opened.wait();
                run();
            });
        });
    }
    ~HeldJobThreads()
    {
        release();
        if (releaser.joinable()) {
            releaser.join();
        }
        BackgroundJob::setThreadStarter({});
    }
    void release()
    {
        if (!released.exchange(true)) {
            open.set_value();
        }
    }
    void releaseAfter(std::chrono::milliseconds wait)
    {
        releaser = std::thread([this, wait] {
            opened.wait_for(wait);
            release();
        });
    }
};

// "Esporta…" asks what and where through the dialog's questions. While an export's thread runs, cancelled or not,
// another is refused at once: replacing the job would wait for its thread on the event thread.
TEST_F(JourneyDialogTest, ExportsAreAskedForAndOneRunsAtATime)
{
    QTemporaryDir folder;
    JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
    ScriptedAsks& asks = scriptAsks(dialog);
    dialog.setJourney(tripOf(3, 5, false));
    asks.choice = JourneyExportChoice{VideoFormat::AnimatedPng, 1, {}};
    asks.exportName = folder.filePath(QStringLiteral("trip"));
    {
        HeldJobThreads held;
        click(dialog, "Export");
        EXPECT_EQ(asks.choiceAsked, 1);
        JourneyExportJob* const first = dialog.exportJob();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->progressDialog()->isVisible());
        QSignalSpy firstEnded(first, &JourneyExportJob::ended);
        first->cancel();
        EXPECT_FALSE(first->progressDialog()->isVisible());

        held.releaseAfter(std::chrono::milliseconds(5000));
        click(dialog, "Export");
        EXPECT_FALSE(held.released) << "the click waited for the cancelled export's thread";
        EXPECT_EQ(asks.choiceAsked, 1) << "asked for another export while one runs";
        EXPECT_EQ(asks.told.value(0), QStringLiteral("Il viaggio non si può esportare: l'esportazione annullata sta "
                                                     "ancora finendo, riprovare tra poco."));
        held.release();
        ASSERT_TRUE(firstEnded.wait(60000));
        EXPECT_FALSE(firstEnded.first().at(0).toBool());
    }

    asks.told.clear();
    click(dialog, "Export");
    EXPECT_EQ(asks.choiceAsked, 2);
    ASSERT_NE(dialog.exportJob(), nullptr);
    QSignalSpy ended(dialog.exportJob(), &JourneyExportJob::ended);
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_TRUE(ended.first().at(0).toBool()) << ended.first().at(1).toString().toStdString();
    EXPECT_EQ(DecodeVideo(folder.filePath(QStringLiteral("trip.apng"))).frames.size(), 3u);
    EXPECT_TRUE(asks.told.isEmpty()) << asks.told.join(QLatin1Char('\n')).toStdString();

    // A name that is neither a video's nor a folder's is told through the questions too.
    asks.choice = JourneyExportChoice{std::nullopt, 1, {}};
    asks.exportName = folder.filePath(QStringLiteral("trip.avi"));
    click(dialog, "Export");
    EXPECT_TRUE(asks.told.value(0).startsWith(
        QStringLiteral("Il viaggio non si può esportare: «trip.avi»: «avi» non è un formato video")))
        << asks.told.value(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("trip.avi"))));
}

// The export's progress takes the keyboard as it opens, so that Esc cancels the export without a click first.
TEST_F(JourneyDialogTest, EscCancelsTheExportAsItsProgressOpens)
{
    QTemporaryDir folder;
    JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 5000));
    dialog.setJourney(tripOf(3000, 30, false));
    const QString path = folder.filePath(QStringLiteral("long.mp4"));
    struct ModalAsks : ScriptedAsks {
        QString exportPath(QWidget* over, const JourneyExportChoice&) override
        {
            QDialog modal(over);
            modal.setModal(true);
            QTimer::singleShot(100, &modal, &QDialog::accept);
            modal.exec();
            return exportName;
        }
    };
    auto modalAsks = std::make_unique<ModalAsks>();
    modalAsks->choice = JourneyExportChoice{VideoFormat::Mp4, 1, {}};
    modalAsks->exportName = path;
    dialog.setAsks(std::move(modalAsks));
    click(dialog, "Export");
    QProgressDialog* const progress = dialog.exportJob()->progressDialog();
    QSignalSpy ended(dialog.exportJob(), &JourneyExportJob::ended);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == progress; }, 5000))
        << "the active window is " << (QApplication::activeWindow() != nullptr
                                           ? QApplication::activeWindow()->objectName().toStdString()
                                           : std::string("none"));
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : progress, Qt::Key_Escape);
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_FALSE(ended.first().at(0).toBool());
    EXPECT_TRUE(ended.first().at(1).toString().isEmpty()) << ended.first().at(1).toString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// What the journeys', videos' and files' libraries refuse reaches the window's journey dialog in Italian: in its
// status line, and in what it tells of opening, saving and exporting.
TEST_F(JourneyDialogTest, RefusalsOfTheLibrariesAreToldInItalian)
{
    const LibraryItalian italian;
    ASSERT_TRUE(italian.loaded);
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("scene.png"));
    QImage plain(8, 8, QImage::Format_RGB32);
    plain.fill(Qt::black);
    ASSERT_TRUE(plain.save(picture));
    const QString fast = folder.filePath(QStringLiteral("fast.json"));
    {
        QFile file(fast);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"keyframes": [{"cx": 0.1, "cy": 0.5}, {"cx": 0.2, "cy": 0.5}], "fps": 500})");
    }
    const QString missing = folder.filePath(QStringLiteral("missing/trip"));
    const QString frames = folder.filePath(QStringLiteral("frames"));

    Frmice window;
    JourneyDialog* dialog = openedWithCtrlJ(window);
    ASSERT_NE(dialog, nullptr);
    ScriptedAsks& asks = scriptAsks(*dialog);

    // The window's c twice.
    click(*dialog, "AddKeyframe");
    click(*dialog, "AddKeyframe");
    QLabel& status = statusOf(*dialog);
    EXPECT_EQ(status.text(), QStringLiteral("i fotogrammi chiave hanno tutti lo stesso c: il cammino non ha lunghezza"));
    // Whole at the dialog's narrowest, over two lines.
    dialog->resize(dialog->minimumSizeHint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->width() == dialog->minimumSizeHint().width(); }, 5000));
    dialog->layout()->activate();
    const QRect wrapped = status.fontMetrics().boundingRect(QRect(0, 0, status.contentsRect().width(), 1000),
                                                            Qt::TextWordWrap, status.text());
    EXPECT_GT(wrapped.height(), status.fontMetrics().height()) << "the dialog is wide enough for the line";
    EXPECT_LE(wrapped.height(), status.contentsRect().height()) << "the line is cut";

    const auto exportAs = [&](std::optional<VideoFormat> format, const QString& path) {
        asks.choice = JourneyExportChoice{format, 1, {}};
        asks.exportName = path;
        click(*dialog, "Export");
        if (JourneyExportJob* job = dialog->exportJob(); job != nullptr && job->running()) {
            QSignalSpy ended(job, &JourneyExportJob::ended);
            ASSERT_TRUE(ended.wait(60000));
        }
    };
    // A folder of another journey's frames.
    dialog->setJourney(tripOf(2, 5, false));
    exportAs(std::nullopt, frames);
    ASSERT_TRUE(asks.told.isEmpty()) << asks.told.join(QLatin1Char('\n')).toStdString();
    dialog->setJourney(tripOf(3, 5, false));

    const struct {
        const char* name;
        std::function<void()> act;
        QString told;
    } cases[] = {
        {"a picture without a journey",
         [&] {
             asks.open = picture;
             dialog->openAsked();
         },
         QStringLiteral("Il viaggio non si può aprire: non porta nessun viaggio: non è il video di un viaggio")},
        {"a journey too fast",
         [&] {
             asks.open = fast;
             dialog->openAsked();
         },
         QStringLiteral("Il viaggio non si può aprire: fotogrammi al secondo 500: dev'essere un numero intero da 1 a "
                        "120")},
        {"saved into a folder that is not there",
         [&] {
             asks.save = missing + QStringLiteral(".iceberg.json");
             click(*dialog, "Save");
         },
         QStringLiteral("Il viaggio non si può salvare: impossibile scrivere: File o directory non esistente")},
        {"a video into a folder that is not there", [&] { exportAs(VideoFormat::Mp4, missing); },
         QStringLiteral("Il viaggio non è stato esportato: impossibile scrivere: File o directory non esistente")},
        {"frames into the folder of another journey", [&] { exportAs(std::nullopt, frames); },
         QStringLiteral("Il viaggio non è stato esportato: la cartella contiene i fotogrammi di un altro viaggio "
                        "(secondi: 0.4 per la cartella, 0.6 per questa corsa)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asks.told.clear();
        c.act();
        EXPECT_EQ(asks.told.join(QLatin1Char('\n')).toStdString(), c.told.toStdString());
    }
}

// The dialog's Salva… writes the journey file as the renderer's writers write theirs: what the name leads to is
// replaced only when it is a regular file or nothing yet, a link to one kept; anything else is told in one line and
// every file stays as it was. A name that is not UTF-8 is written under its own bytes.
TEST_F(JourneyDialogTest, SaveReplacesOnlyRegularFilesAndKeepsTheNamesBytes)
{
    const LibraryItalian italian;
    ASSERT_TRUE(italian.loaded);
    const bool root = ::geteuid() == 0;
    const QByteArray name = "trip.iceberg.json";
    const auto link = [](const QByteArray& target, const QByteArray& at) {
        EXPECT_EQ(::symlink(target.constData(), at.constData()), 0) << at.toStdString();
    };
    struct Case {
        const char* what;
        QByteArray saved; // the name given to Salva…
        std::function<QString(const QByteArray& folder)> prepare; // why the case cannot be had here, or empty
        QByteArray written; // the file that gets the journey, or empty when refused
        QString told;
    };
    const QString notRegular = QStringLiteral("Il viaggio non si può salvare: impossibile scrivere: non è un file normale");
    const Case cases[] = {
        {"a device", name,
         [&](const QByteArray& folder) {
             if (!root) {
                 return QStringLiteral("mknod needs root");
             }
             EXPECT_EQ(::mknod((folder + '/' + name).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
             return QString();
         },
         {}, notRegular},
        {"a fifo", name,
         [&](const QByteArray& folder) {
             EXPECT_EQ(::mkfifo((folder + '/' + name).constData(), 0666), 0);
             return QString();
         },
         {}, notRegular},
        {"a link to a device", name,
         [&](const QByteArray& folder) {
             // A device of the folder's own where it may be made: a writer that replaced what the link leads to
             // would replace /dev/null itself, as root.
             if (root) {
                 EXPECT_EQ(::mknod((folder + "/null").constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
                 link("null", folder + '/' + name);
             } else {
                 link("/dev/null", folder + '/' + name);
             }
             return QString();
         },
         {}, notRegular},
        {"a dangling link", name,
         [&](const QByteArray& folder) {
             link("fresh.json", folder + '/' + name);
             return QString();
         },
         "fresh.json", QString()},
        {"a loop of links", name,
         [&](const QByteArray& folder) {
             link(name, folder + '/' + name);
             return QString();
         },
         {},
         QStringLiteral("Il viaggio non si può salvare: impossibile scrivere: Troppi livelli di collegamenti simbolici")},
        {"a link to a regular file", name,
         [&](const QByteArray& folder) {
             QFile real(QString::fromUtf8(folder + "/real.json"));
             EXPECT_TRUE(real.open(QIODevice::WriteOnly));
             real.write("old");
             link("real.json", folder + '/' + name);
             return QString();
         },
         "real.json", QString()},
        {"a name that is not UTF-8", "trip\xfe.iceberg.json",
         [&](const QByteArray& folder) {
             // Beside a name that the one not UTF-8 would become through replacement characters.
             QFile other(QString::fromUtf8(folder + "/trip\xef\xbf\xbd.iceberg.json"));
             EXPECT_TRUE(other.open(QIODevice::WriteOnly));
             other.write("other");
             return QString();
         },
         "trip\xfe.iceberg.json", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QByteArray at = FileNameBytes(folder.path());
        if (const QString unavailable = c.prepare(at); !unavailable.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << c.what << ": " << unavailable.toStdString() << '\n';
            continue;
        }
        const FolderSnapshot before = SnapshotOf(folder.path());
        JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
        ScriptedAsks& asks = scriptAsks(dialog);
        dialog.setJourney(tripOf(5, 10, false));
        const QString path = FileNameFromBytes(at + '/' + c.saved);
        asks.save = path;
        click(dialog, "Save");
        EXPECT_EQ(asks.told.join(QLatin1Char('\n')).toStdString(), c.told.toStdString());
        const FolderSnapshot after = SnapshotOf(folder.path());
        FolderSnapshot expected = before;
        if (!c.written.isEmpty()) {
            expected[c.written] = JourneyJson(dialog.journey());
            EXPECT_EQ(dialog.filePath().toStdString(), path.toStdString());
            EXPECT_FALSE(dialog.isWindowModified());
        } else {
            EXPECT_TRUE(dialog.filePath().isEmpty()) << dialog.filePath().toStdString();
        }
        EXPECT_EQ(Described(after), Described(expected));
        RemoveEverythingUnder(folder.path());
    }
}

// Where Salva… cannot write or must not, what was there stays as it was and nothing is left beside it.
TEST_F(JourneyDialogTest, SaveKeepsTheOldFileOnAFullDiskAndNeverReplacesTheVideoItWasReadFrom)
{
    const LibraryItalian italian;
    ASSERT_TRUE(italian.loaded);
    {
        SCOPED_TRACE("a full disk");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QByteArray at = FileNameBytes(folder.path());
        if (::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] a full disk: mounting a tmpfs needs root\n";
        } else if (::mount("none", at.constData(), "tmpfs", 0, "size=64k") != 0) {
            std::cout << "[ SKIPPED  ] a full disk: the tmpfs could not be mounted\n";
        } else {
            const QString path = folder.filePath(QStringLiteral("trip.iceberg.json"));
            {
                QFile old(path);
                EXPECT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("old");
                // The rest of the room taken, to the last byte.
                QFile filler(folder.filePath(QStringLiteral("filler")));
                EXPECT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
                const QByteArray block(4096, 'x');
                while (filler.write(block) > 0) {
                }
                while (filler.write(block.left(1)) > 0) {
                }
            }
            const FolderSnapshot before = SnapshotOf(folder.path());
            JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
            ScriptedAsks& asks = scriptAsks(dialog);
            dialog.setJourney(tripOf(5, 10, false));
            asks.save = path;
            click(dialog, "Save");
            EXPECT_EQ(asks.told.join(QLatin1Char('\n')).toStdString(),
                      "Il viaggio non si può salvare: impossibile scrivere: Spazio esaurito sul dispositivo");
            EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(before));
            EXPECT_TRUE(dialog.filePath().isEmpty()) << dialog.filePath().toStdString();
            EXPECT_EQ(::umount(at.constData()), 0);
        }
    }
    {
        SCOPED_TRACE("the video the journey was read from");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString video = folder.filePath(QStringLiteral("trip.apng"));
        {
            JourneyDialog exporting([] { return ParameterPoint{0.0, 0.0}; });
            exporting.setJourney(tripOf(3, 5, false));
            ASSERT_TRUE(exporting.exportTo(video, 1).isEmpty());
            QSignalSpy ended(exporting.exportJob(), &JourneyExportJob::ended);
            ASSERT_TRUE(ended.wait(60000));
        }
        // Also through a link to it, which names the same file.
        ASSERT_EQ(::symlink("trip.apng", FileNameBytes(folder.filePath(QStringLiteral("link.apng"))).constData()), 0);
        const FolderSnapshot before = SnapshotOf(folder.path());
        JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
        ScriptedAsks& asks = scriptAsks(dialog);
        ASSERT_TRUE(dialog.openFile(video).isEmpty());
        for (const char* name : {"trip.apng", "link.apng"}) {
            SCOPED_TRACE(name);
            asks.told.clear();
            asks.save = folder.filePath(QLatin1String(name));
            click(dialog, "Save");
            EXPECT_EQ(asks.suggested.toStdString(), folder.filePath(QStringLiteral("trip.iceberg.json")).toStdString());
            EXPECT_EQ(asks.told.join(QLatin1Char('\n')).toStdString(),
                      "Il viaggio non si può salvare: il file scelto è il video da cui il viaggio è stato letto, che "
                      "andrebbe perso");
            EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(before));
            EXPECT_TRUE(dialog.filePath().isEmpty()) << dialog.filePath().toStdString();
        }
        // Beside it, under the name suggested, it is saved as any journey.
        asks.told.clear();
        asks.save = folder.filePath(QStringLiteral("trip.iceberg.json"));
        click(dialog, "Save");
        EXPECT_TRUE(asks.told.isEmpty()) << asks.told.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(dialog.filePath(), asks.save);
        FolderSnapshot expected = before;
        expected["trip.iceberg.json"] = JourneyJson(dialog.journey());
        EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(expected));
    }
}

TEST_F(JourneyDialogTest, WindowOpensOneDialogWithCtrlJ)
{
    Frmice window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* action = window.findChild<QAction*>(QStringLiteral("JourneyAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Viaggio…"));
    QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
    auto* dialog = window.findChild<JourneyDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    action->trigger();
    EXPECT_EQ(window.findChildren<JourneyDialog*>().size(), 1);

    // "Aggiungi c attuale" takes the window's c.
    click(*dialog, "AddKeyframe");
    ASSERT_EQ(dialog->journey().keyframes.size(), 1u);
    EXPECT_EQ(dialog->journey().keyframes[0].Cx, window.parameters().Cx);
    EXPECT_EQ(dialog->journey().keyframes[0].Cy, window.parameters().Cy);
}

// "Aggiungi" puts the c after the keyframe selected, Canc removes the one selected, and a double-click edits a part
// of c in place, read as the window's fields read it: under the user's locale, or with a point; a text that is no
// number keeps the value.
TEST_F(JourneyDialogTest, KeyframesAreInsertedRemovedAndEditedInPlace)
{
    const DefaultLocale italian(QLocale(QLocale::Italian, QLocale::Italy));
    const std::vector<ParameterPoint> cs{{-0.641, 0.347}, {-0.2, 0.7}, {0.25, -0.1}, {0.3, 0.5}};
    std::size_t next = 0;
    JourneyDialog dialog([&] { return cs[next++]; });
    dialog.show();
    for (int count = 0; count < 3; ++count) {
        click(dialog, "AddKeyframe");
    }
    selectRow(dialog, 0);
    click(dialog, "AddKeyframe");
    using Pairs = std::vector<std::pair<double, double>>;
    EXPECT_EQ(keyframesOf(dialog.journey()), (Pairs{{-0.641, 0.347}, {0.3, 0.5}, {-0.2, 0.7}, {0.25, -0.1}}));
    EXPECT_EQ(keyframeTable(dialog).currentRow(), 1) << "the new keyframe is not the one selected";

    selectRow(dialog, 2);
    keyframeTable(dialog).setFocus();
    QTest::keyClick(&keyframeTable(dialog), Qt::Key_Delete);
    EXPECT_EQ(keyframesOf(dialog.journey()), (Pairs{{-0.641, 0.347}, {0.3, 0.5}, {0.25, -0.1}}));

    const struct {
        const char* typed;
        int column;
        double expected;
    } edits[] = {
        {"-0,5", 1, -0.5}, // the Italian decimal sign
        {"-0.8", 2, -0.8}, // a point, as the fields read it too
        {"mezzo", 1, -0.5}, // no number: the value stays
        {"1,5", 3, 1.5}, // a pause in seconds
        {"-2", 3, 1.5}, // none below 0
    };
    for (const auto& [typed, column, expected] : edits) {
        SCOPED_TRACE(typed);
        QTableWidget& table = keyframeTable(dialog);
        const QRect cell = table.visualRect(table.model()->index(0, column));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        auto* editor = table.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "no editor after a double-click";
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits and closes its editor through the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return table.viewport()->findChild<QLineEdit*>() == nullptr; }, 5000));
        const Keyframe c = dialog.journey().keyframes.at(0);
        EXPECT_EQ(column == 1 ? c.Cx : column == 2 ? c.Cy : c.hold, expected);
    }
    EXPECT_EQ(dialog.journey().keyframes.size(), 3u);
    // The pause is the journey's: its frames are in the slider's range.
    EXPECT_EQ(dialog.findChild<QSlider*>(QStringLiteral("FrameSlider"))->maximum(),
              JourneyFrameCount(dialog.journey()) - 1);
    Journey without = dialog.journey();
    without.keyframes[0].hold = 0.0;
    EXPECT_EQ(JourneyFrameCount(dialog.journey()), JourneyFrameCount(without) + 45);
}

// Each row shows the scene of its c, small, drawn off the event thread: the scene at low quality reduced.
TEST_F(JourneyDialogTest, EachKeyframeShowsAThumbnailOfItsScene)
{
    JourneyDialog dialog([] { return ParameterPoint{-0.641, 0.347}; });
    click(dialog, "AddKeyframe");
    QTableWidget& table = keyframeTable(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table.item(0, 0)->data(Qt::DecorationRole).value<QImage>().isNull(); },
                                30000));
    const QImage shown = table.item(0, 0)->data(Qt::DecorationRole).value<QImage>();
    const std::optional<QImage> scene = DrawScenePicture({-0.641, 0.347, GridStepOf(Quality::Low)}, 1);
    ASSERT_TRUE(scene);
    EXPECT_EQ(shown, scene->scaledToWidth(KeyframeThumbnails::Width, Qt::SmoothTransformation));
}

// The status line tells the frame as the renderer numbers it, from 0, and c in five decimals, in a fixed width; a
// press on the slider's groove goes to the frame there; changing the length, the pace or the quality keeps the moment.
TEST_F(JourneyDialogTest, StatusSliderAndChangesKeepTheMoment)
{
    JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.setJourney(tripOf(60, 10, false));
    JourneyPlayer& player = dialog.player();
    ASSERT_TRUE(waitForFrame(player, 0));
    auto* slider = dialog.findChild<QSlider*>(QStringLiteral("FrameSlider"));
    slider->setValue(12);
    ASSERT_TRUE(waitForFrame(player, 12));
    const ParameterPoint c12 = JourneyFramePoints(tripOf(60, 10, false))[12];
    EXPECT_EQ(statusOf(dialog).text(),
              QStringLiteral("Fotogramma 12 di 0–59  c = %1, %2")
                  .arg(QString::asprintf("%.5f", c12.Cx), 8)
                  .arg(QString::asprintf("%.5f", c12.Cy), 8));
    const QString at12 = statusOf(dialog).text();
    slider->setValue(5);
    ASSERT_TRUE(waitForFrame(player, 5));
    EXPECT_EQ(statusOf(dialog).text().size(), at12.size()) << statusOf(dialog).text().toStdString();

    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, slider->height() / 2));
    EXPECT_NEAR(slider->value(), 59 * 3 / 4, 4) << "the groove did not take the handle there";
    slider->setValue(30);
    ASSERT_TRUE(waitForFrame(player, 30));

    const struct {
        const char* change;
        std::function<void()> make;
        int frame;
    } changes[] = {
        {"twice the pace", [&] { dialog.findChild<QSpinBox*>(QStringLiteral("Fps"))->setValue(20); }, 61},
        {"half the length", [&] { dialog.findChild<QDoubleSpinBox*>(QStringLiteral("Seconds"))->setValue(3.0); }, 30},
        {"the other quality", [&] { dialog.findChild<QComboBox*>(QStringLiteral("Quality"))->setCurrentIndex(0); }, 30},
    };
    for (const auto& [change, make, frame] : changes) {
        SCOPED_TRACE(change);
        make();
        ASSERT_TRUE(waitForFrame(player, frame)) << player.shownFrame();
        EXPECT_EQ(slider->value(), frame);
    }
}

// "Salva…" writes the file that "Apri…" opens; the title names it, with a mark while there are changes; opening over
// changes not saved asks first, and a video's journey opens as its file does. The journey and its file come back in
// a dialog opened after a restart.
TEST_F(JourneyDialogTest, FilesReopenAndChangesAreAskedAboutAndKept)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trip.iceberg.json"));
    {
        JourneyDialog dialog([] { return ParameterPoint{0.0, 0.0}; });
        ScriptedAsks& asks = scriptAsks(dialog);
        dialog.setJourney(tripOf(5, 10, false));
        EXPECT_FALSE(dialog.isWindowModified());
        ASSERT_TRUE(dialog.saveFile(path).isEmpty());
        EXPECT_TRUE(dialog.windowTitle().contains(QStringLiteral("trip.iceberg.json")));
        EXPECT_FALSE(dialog.isWindowModified());
        click(dialog, "AddKeyframe");
        EXPECT_TRUE(dialog.isWindowModified());

        // Kept: nothing is opened, not even asked for.
        asks.open = path;
        asks.discard = false;
        EXPECT_FALSE(dialog.openAsked());
        EXPECT_EQ(asks.discardAsked, 1);
        EXPECT_EQ(asks.openAsked, 0);
        EXPECT_EQ(dialog.journey().keyframes.size(), 3u);
        asks.discard = true;
        EXPECT_TRUE(dialog.openAsked());
        EXPECT_EQ(asks.discardAsked, 2);
        EXPECT_EQ(dialog.journey().keyframes.size(), 2u);
        EXPECT_FALSE(dialog.isWindowModified());
        // Nothing to lose: no question.
        EXPECT_TRUE(dialog.openAsked());
        EXPECT_EQ(asks.discardAsked, 2);

        dialog.findChild<QCheckBox*>(QStringLiteral("Loop"))->setChecked(true);
        EXPECT_TRUE(dialog.isWindowModified());
    }
    {
        JourneyDialog restarted([] { return ParameterPoint{0.0, 0.0}; });
        EXPECT_EQ(restarted.filePath(), path);
        EXPECT_TRUE(restarted.journey().loop);
        EXPECT_EQ(keyframesOf(restarted.journey()), keyframesOf(tripOf(5, 10, false)));
        EXPECT_TRUE(restarted.isWindowModified());
        EXPECT_TRUE(restarted.windowTitle().contains(QStringLiteral("trip.iceberg.json")));

        // A video carries its journey.
        Journey carried = tripOf(3, 5, false);
        carried.keyframes = {{0.25, -0.1}, {-0.2, 0.7}};
        restarted.setJourney(carried);
        const QString video = folder.filePath(QStringLiteral("trip.apng"));
        ASSERT_TRUE(restarted.exportTo(video, 1).isEmpty());
        QSignalSpy ended(restarted.exportJob(), &JourneyExportJob::ended);
        ASSERT_TRUE(ended.wait(60000));
        JourneyDialog other([] { return ParameterPoint{0.0, 0.0}; });
        ASSERT_TRUE(other.openFile(video).isEmpty());
        EXPECT_EQ(keyframesOf(other.journey()), keyframesOf(carried));
        EXPECT_TRUE(other.filePath().isEmpty()) << "a save would write over the video";
    }

    // Work in progress, of one keyframe or none, is saved and opened again.
    const QString unfinished = folder.filePath(QStringLiteral("unfinished.iceberg.json"));
    for (const std::size_t keyframes : {std::size_t(1), std::size_t(0)}) {
        SCOPED_TRACE(keyframes);
        forgetKeptJourney();
        JourneyDialog few([] { return ParameterPoint{-0.2, 0.7}; });
        for (std::size_t count = 0; count < keyframes; ++count) {
            click(few, "AddKeyframe");
        }
        ASSERT_TRUE(few.saveFile(unfinished).isEmpty());
        JourneyDialog reopened([] { return ParameterPoint{0.0, 0.0}; });
        EXPECT_TRUE(reopened.openFile(unfinished).isEmpty());
        EXPECT_EQ(keyframesOf(reopened.journey()), keyframesOf(few.journey()));
        EXPECT_EQ(reopened.filePath(), unfinished);
    }
}

// A journey file the window opens is read once, before the dialog shows: the dialog opens what was read, whatever
// the file has become by the time the user lets the changes in the dialog go.
TEST_F(JourneyDialogTest, TheWindowOpensTheJourneyFileAsItWasRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trip.iceberg.json"));
    const Journey read = tripOf(5, 10, false);
    Journey other = read;
    other.keyframes.push_back({0.25, -0.1});
    const struct {
        const char* meanwhile;
        std::function<void()> change;
    } cases[] = {
        {"another journey", [&] { WriteJourneyFile(path, other); }},
        {"no journey", [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("{\"keyframes\": 3}");
         }},
        {"removed", [&] { QFile::remove(path); }},
    };
    Frmice window;
    JourneyDialog* dialog = openedWithCtrlJ(window);
    ASSERT_NE(dialog, nullptr);
    ScriptedAsks& asks = scriptAsks(*dialog);
    asks.discard = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        ASSERT_TRUE(WriteJourneyFile(path, read).isEmpty());
        dialog->setJourney(tripOf(3, 5, true));
        click(*dialog, "AddKeyframe");
        asks.whileDiscardAsked = c.change;
        const int asked = asks.discardAsked;

        EXPECT_EQ(OpenJourneyDialogOnFile(window, path).toStdString(), "");
        EXPECT_EQ(asks.discardAsked, asked + 1);
        EXPECT_EQ(JourneyJson(dialog->journey()).toStdString(), JourneyJson(read).toStdString());
        EXPECT_EQ(dialog->filePath(), path);
    }
}

// The dialog opens beside the window where the screen has room, and on a screen of 1280 × 800 the two fit side by
// side; where there is no room beside, it never covers the map and the fields.
TEST_F(JourneyDialogTest, OpensBesideTheWindowOnASmallScreen)
{
    Frmice window;
    JourneyDialog* dialog = openedWithCtrlJ(window);
    ASSERT_NE(dialog, nullptr);
    const QSize minimum = dialog->minimumSizeHint();
    const QSize windowSize = window.frameGeometry().size();
    const QRect screen(0, 0, 1280, 800);
    EXPECT_LE(windowSize.width() + minimum.width(), screen.width());
    EXPECT_LE(minimum.height(), screen.height());
    // The map and the fields, on the screen and from the window's frame.
    QRect onScreen;
    for (const char* name : {"PicM", "Pic2", "Text1", "Text2", "Check1"}) {
        const auto* control = window.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        onScreen |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    }
    const QRect sight = onScreen.translated(-window.frameGeometry().topLeft());
    const struct {
        const char* name;
        QPoint window;
        bool beside;
    } cases[] = {
        {"window at the left", {0, 0}, true},
        {"window at the right", {1280 - windowSize.width(), 100}, true},
        {"window in the middle", {(1280 - windowSize.width()) / 2, 50}, false},
    };
    for (const auto& [name, at, beside] : cases) {
        SCOPED_TRACE(name);
        const QRect frame(at, windowSize);
        const QRect place = PlaceBesideWindow(frame, sight.translated(at), dialog->sizeHint(), minimum, screen);
        EXPECT_TRUE(screen.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "×"
                                            << place.height();
        EXPECT_GE(place.width(), minimum.width());
        EXPECT_GE(place.height(), minimum.height());
        EXPECT_FALSE(place.intersects(sight.translated(at)));
        if (beside) {
            EXPECT_FALSE(place.intersects(frame));
        }
    }
    // The dialog shown takes its place on the screen there is.
    const QRect shown = dialog->frameGeometry();
    EXPECT_TRUE(window.screen()->availableGeometry().contains(shown));
    EXPECT_FALSE(shown.intersects(onScreen));
}

// With "Scegli sulla mappa" on, a press on the window's map adds the c pressed after the keyframe selected; off,
// a press only sets the window's c.
TEST_F(JourneyDialogTest, APressOnTheMapAddsItsC)
{
    Frmice window;
    JourneyDialog* dialog = openedWithCtrlJ(window);
    ASSERT_NE(dialog, nullptr);
    auto* pick = dialog->findChild<QPushButton*>(QStringLiteral("PickOnMap"));
    ASSERT_NE(pick, nullptr);
    QTest::mouseClick(window.PicM, Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_TRUE(dialog->journey().keyframes.empty());
    QTest::mouseClick(pick, Qt::LeftButton);
    ASSERT_TRUE(pick->isChecked());
    std::vector<std::pair<double, double>> pressed;
    for (const QPoint at : {QPoint(40, 50), QPoint(90, 30)}) {
        QTest::mouseClick(window.PicM, Qt::LeftButton, {}, at);
        pressed.emplace_back(window.parameters().Cx, window.parameters().Cy);
    }
    EXPECT_EQ(keyframesOf(dialog->journey()), pressed);
    EXPECT_NE(pressed[0], pressed[1]);
    QTest::mouseClick(pick, Qt::LeftButton);
    QTest::mouseClick(window.PicM, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(keyframesOf(dialog->journey()), pressed);
}

// An export that the memory cannot hold says so in Italian, naming what it needs, and leaves no file; as the
// renderer, it asks for the memory before the first frame.
// The folder where a journey was last saved or opened is where the next start's dialogs open, the open dialog and
// the save of a new journey; a file that did not open leaves it, and a folder gone since is forgotten.
TEST_F(JourneyDialogTest, TheNextStartOpensInTheLastFolderOfAJourney)
{
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved"));
    const QString other = folder.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(saved) && QDir().mkpath(other));
    const QString trip = QDir(saved).filePath(QStringLiteral("trip.iceberg.json"));
    const QString bad = QDir(other).filePath(QStringLiteral("bad.json"));
    QFile notAJourney(bad);
    ASSERT_TRUE(notAJourney.open(QIODevice::WriteOnly) && notAJourney.write("[") == 1);
    notAJourney.close();
    struct Step {
        const char* does;
        std::function<void(JourneyDialog&, ScriptedAsks&)> act;
        QString nextFolder; // empty: the current folder
    };
    const Step steps[] = {
        {"save",
         [&](JourneyDialog& dialog, ScriptedAsks& asks) {
             click(dialog, "AddKeyframe");
             click(dialog, "AddKeyframe");
             asks.save = trip;
             click(dialog, "Save");
             EXPECT_TRUE(asks.told.isEmpty()) << asks.told.join(QLatin1Char('\n')).toStdString();
         },
         saved},
        {"open what is no journey",
         [&](JourneyDialog& dialog, ScriptedAsks& asks) {
             asks.open = bad;
             EXPECT_FALSE(dialog.openAsked());
             EXPECT_EQ(asks.told.size(), 1);
         },
         saved},
        {"open",
         [&](JourneyDialog& dialog, ScriptedAsks& asks) {
             asks.open = trip;
             EXPECT_TRUE(dialog.openAsked()) << asks.told.join(QLatin1Char('\n')).toStdString();
         },
         saved},
        {"remove the folder", [&](JourneyDialog&, ScriptedAsks&) { ASSERT_TRUE(QDir(saved).removeRecursively()); },
         QString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.does);
        {
            int added = 0;
            JourneyDialog dialog([&added] { return ParameterPoint{-0.641, 0.347 - 0.1 * added++}; });
            step.act(dialog, scriptAsks(dialog));
        }
        // The next start, without the journey the last one kept.
        forgetKeptJourney();
        JourneyDialog started([] { return ParameterPoint{0.0, 0.0}; });
        ScriptedAsks& asks = scriptAsks(started);
        click(started, "Save");
        const QString name = QStringLiteral("viaggio.iceberg.json");
        EXPECT_EQ(asks.suggested.toStdString(),
                  (step.nextFolder.isEmpty() ? name : QDir(step.nextFolder).filePath(name)).toStdString());
        // The real question of "Apri…", answered by a cancel.
        QString opensIn;
        QTimer::singleShot(0, [&opensIn] {
            QTimer* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, [poll, &opensIn] {
                if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    opensIn = files->directory().absolutePath();
                    poll->deleteLater();
                    files->reject();
                }
            });
            poll->start(20);
        });
        EXPECT_EQ(JourneyDialogAsks().fileToOpen(&started), QString());
        // Without a folder kept, Qt's dialog opens where it last was in this process, never in one gone.
        if (step.nextFolder.isEmpty()) {
            EXPECT_NE(opensIn.toStdString(), saved.toStdString());
            EXPECT_TRUE(QFileInfo(opensIn).isDir()) << opensIn.toStdString();
        } else {
            EXPECT_EQ(opensIn.toStdString(), step.nextFolder.toStdString());
        }
    }
}

TEST(JourneyExportJobTest, TooLittleMemoryIsToldInItalianAndLeavesNoFile)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "AddressSanitizer holds more address space than any limit the test could set";
#endif
    QTemporaryDir folder;
    Journey journey = tripOf(2, 10, false);
    journey.scale = 16;
    // Room for the export's thread, far from the frames at scale 16 it asks for.
    long pages = 0;
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
        pages = statm.readAll().split(' ').first().toLong();
    }
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    const rlimit tight{rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20), before.rlim_max};
    // A GIF at scale 16 keeps within what a video may take, and asks the system for it.
    for (const char* name : {"trip.gif", "frames"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QLatin1String(name));
        JourneyExportJob job(journey, path, nullptr);
        QSignalSpy ended(&job, &JourneyExportJob::ended);
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
        job.start();
        const bool finished = ended.wait(60000);
        ::setrlimit(RLIMIT_AS, &before);
        ASSERT_TRUE(finished);
        EXPECT_FALSE(ended.first().at(0).toBool());
        EXPECT_TRUE(ended.first().at(1).toString().startsWith(
            QStringLiteral("memoria insufficiente: il viaggio alla scala 16, 9808 × 7120 pixel per fotogramma, richiede ")))
            << ended.first().at(1).toString().toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A video that would take more than a video may is refused before its first frame, in memory to spare: the Italian
// names what it needs, the most it may take and the scale at which it fits.
TEST(JourneyExportJobTest, AVideoPastWhatAVideoMayTakeIsRefusedInItalian)
{
    QTemporaryDir folder;
    Journey journey = tripOf(2, 10, false);
    journey.scale = 16;
    const QString path = folder.filePath(QStringLiteral("trip.mp4"));
    JourneyExportJob job(journey, path, nullptr);
    QSignalSpy ended(&job, &JourneyExportJob::ended);
    job.start();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(ended.first().at(0).toBool());
    const QString told = ended.first().at(1).toString();
    EXPECT_TRUE(told.startsWith(
        QStringLiteral("memoria insufficiente: il viaggio alla scala 16, 9808 × 7120 pixel per fotogramma, richiede ")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(" MB, più dei 1024 MB che un video può prendere; alla scala ")))
        << told.toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}
