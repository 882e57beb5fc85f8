#include "fractal/ScenePictures.h"
#include "support/DecodedVideo.h"
#include "support/Pixels.h"
#include "surface/BasePictures.h"
#include "window/BackgroundJob.h"
#include "window/Frmice.h"
#include "window/journey/JourneyDialog.h"
#include "window/journey/JourneyExportJob.h"
#include "window/journey/JourneyPlayer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <system_error>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {
Journey tripOf(int frames, int fps, bool loop)
{
    Journey journey;
    journey.keyframes = {{-0.641, 0.347}, {-0.2, 0.7}};
    journey.fps = fps;
    journey.seconds = double(frames) / fps;
    journey.quality = Quality::Low;
    journey.loop = loop;
    return journey;
}

void click(QDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void selectRow(QDialog& dialog, int row)
{
    dialog.findChild<QListWidget*>(QStringLiteral("Keyframes"))->setCurrentRow(row);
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

TEST(JourneyDialogTest, KeyframesAreTheWindowsCInTheOrderGiven)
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

TEST(JourneyDialogTest, PlayerShowsTheFrameAskedForAsItsStill)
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
TEST(JourneyDialogTest, PlaybackKeepsTimeByDroppingFrames)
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
TEST(JourneyDialogTest, AFrameThatCannotBeDrawnIsLeftOut)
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
TEST(JourneyDialogTest, PlayerWithoutAThreadShowsNothingAndGoesOnLater)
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
// at the screen's K.
TEST(JourneyDialogTest, PlaybackDrawsAheadAndFallsBackToASmallerScale)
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
        player.pause();
        QTest::qWait(400);
        shown.clear();
        player.seek(10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
        EXPECT_EQ(shown.last().at(1).value<QImage>().width(), 2 * SceneWidth) << "a still below the screen's K";
    }
}

TEST(JourneyDialogTest, ExportWritesTheVideoAndCancelLeavesNone)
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

TEST(JourneyDialogTest, WindowOpensOneDialogWithCtrlJ)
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

// An export that the memory cannot hold says so in Italian, naming what it needs, and leaves no file; as the
// renderer, it asks for the memory before the first frame.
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
    for (const char* name : {"trip.webp", "frames"}) {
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
