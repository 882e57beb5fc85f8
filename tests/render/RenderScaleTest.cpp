#include "surface/BasePictures.h"
#include "fractal/IcebergLayer.h"
#include "fractal/IcebergScene.h"
#include "fractal/ScenePictures.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"
#include "surface/Scale.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include <signal.h>

// Pictures K times larger and denser: their surfaces and base pictures, iceberg-render --scale, its progress and
// its stop on a signal.
namespace {
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");

TEST(RenderScaleTest, SurfacesAndTheirBasePicturesGrowWithTheScale)
{
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const QImage scene = MakeSceneSurface(scale).basePicture();
        ASSERT_EQ(scene.size(), QSize(SceneWidth * scale, SceneHeight * scale));
        EXPECT_EQ(MakePreviewSurface(scale).basePicture().size(), QSize(PreviewSize * scale, PreviewSize * scale));

        // The sky band covers its 226 rows times K, the background lies below; the moon sits at K times its place.
        const Colour black = Rgb(0, 0, 0);
        for (const int x : {0, 100 * scale, SceneWidth * scale - 1}) {
            EXPECT_EQ(PixelOf(scene, x, 0), black);
            EXPECT_EQ(PixelOf(scene, x, SkyBandRows * scale - 1), black);
            EXPECT_EQ(PixelOf(scene, x, SkyBandRows * scale), SceneBackground);
            EXPECT_EQ(PixelOf(scene, x, SceneHeight * scale - 1), SceneBackground);
        }
        const QImage moon = MoonPicture().convertToFormat(QImage::Format_RGB32);
        const QPoint centre = MoonPosition * scale + QPoint(moon.width(), moon.height()) * scale / 2;
        EXPECT_EQ(PixelOf(scene, centre.x(), centre.y()).red() / 16,
                  PixelOf(moon, moon.width() / 2, moon.height() / 2).red() / 16);
        EXPECT_NE(PixelOf(scene, centre.x(), centre.y()), black);
        EXPECT_EQ(PixelOf(scene, MoonPosition.x() * scale - 1, centre.y()), black);
        EXPECT_EQ(PixelOf(scene, (MoonPosition.x() + moon.width()) * scale + 1, centre.y()), black);
    }
}

TEST(RenderScaleTest, AStopEndsTheSceneAndGivesNoPicture)
{
    std::atomic<bool> stop{false};
    int reports = 0;
    double last = 0.0;
    const std::optional<QImage> stopped = DrawScenePicture({0.0, 0.0, HighQualityStep}, 2, {}, &stop, [&](double done) {
        EXPECT_GE(done, last);
        last = done;
        if (++reports == 50) {
            stop = true;
        }
    });
    EXPECT_FALSE(stopped.has_value());
    EXPECT_EQ(reports, 50);
    EXPECT_LT(last, 0.5);

    reports = 0;
    last = 0.0;
    const std::optional<QImage> whole
        = DrawScenePicture({2.0, 0.0, LowQualityStep}, 1, {}, nullptr, [&](double done) { last = done, ++reports; });
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), QSize(SceneWidth, SceneHeight));
    EXPECT_DOUBLE_EQ(last, 1.0);
    EXPECT_GT(reports, 251); // the sea's bands and the iceberg's columns
}

// The progress of the iceberg follows the work of its columns, not their number: for c = 0 the ice stands on the
// middle of the grid (the unit disc, the columns from 20 % to 60 %), and the empty columns left of it, a fifth of
// them, come to a small part of the work.
TEST(RenderScaleTest, TheIcebergsProgressFollowsTheWorkOfItsColumns)
{
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        std::vector<double> reports;
        UniformRandomSequence random;
        DrawingSurface Picture1 = MakeSceneSurface(scale);
        ASSERT_TRUE(DrawIcebergLayer(Picture1, {0.0, 0.0, HighQualityStep},
                                     {random, scale, {}, [&](double done) { reports.push_back(done); }}));
        ASSERT_GT(reports.size(), 500U);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        EXPECT_DOUBLE_EQ(reports.back(), 1.0);
        const double leftFifth = reports[reports.size() / 5 - 1];
        EXPECT_GT(leftFifth, 0.0);
        EXPECT_LT(leftFifth, 0.1);
        // The ice's columns hold most of the work.
        EXPECT_GT(reports[reports.size() * 3 / 5] - leftFifth, 0.7);
    }
}

// A poster drawn off the main thread must not hold the workers that the window's own drawing needs: the window's
// scene ends while the poster, many times its work, is still being drawn.
TEST(RenderScaleTest, TheWindowsDrawingGoesOnWhileAPosterIsDrawnInTheBackground)
{
    std::atomic<bool> stop{false};
    std::atomic<bool> posterStarted{false};
    std::atomic<bool> posterEnded{false};
    std::thread poster([&] {
        // Past the sea, into the iceberg, whose large columns keep every worker busy.
        DrawScenePicture({Presets[0].Cx, Presets[0].Cy, HighQualityStep}, 8, {}, &stop,
                         [&](double done) { posterStarted = posterStarted || done > 0.2; });
        posterEnded = true;
    });
    while (!posterStarted) {
        std::this_thread::yield();
    }
    UniformRandomSequence random;
    DrawingSurface Picture1 = MakeSceneSurface();
    int yields = 0;
    DrawIcebergScene(Picture1, {Presets[0].Cx, Presets[0].Cy, HighQualityStep}, {random, 1, [&] { ++yields; }});
    EXPECT_FALSE(posterEnded.load());
    EXPECT_EQ(yields, 501);
    stop = true;
    poster.join();
}

TEST(RenderScaleTest, WritingStopsOnceAStopIsAskedForAndLeavesNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ParsedRenderOptions parsed
        = ParseRenderOptions({QStringLiteral("--scene"), folder.filePath(QStringLiteral("scene.png")),
                              QStringLiteral("--preview"), folder.filePath(QStringLiteral("preview.bmp"))});
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    const RenderedPictures pictures{MakeSceneSurface().basePicture(), MakePreviewSurface().basePicture()};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(WritePictures(pictures, parsed.options, out, &stop).isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

class RenderProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << Program.toStdString();
        ASSERT_TRUE(folder.isValid());
    }

    QTemporaryDir folder;
};

TEST_F(RenderProcessTest, ScaleTwoWritesWhatTheLibraryDrawsAtTwo)
{
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(Program,
                  {QStringLiteral("--preset=3"), QStringLiteral("--quality=low"), QStringLiteral("--scale=2"),
                   QStringLiteral("--scene=scene.png"), QStringLiteral("--preview=preview.png")});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Standard error is no terminal here: no progress bar.
    EXPECT_TRUE(process.readAllStandardError().isEmpty());

    const ParsedRenderOptions parsed
        = ParseRenderOptions({QStringLiteral("--preset=3"), QStringLiteral("--quality=low")});
    const std::optional<RenderedPictures> expected = RenderPictures(RenderParameters(parsed.options), 2);
    ASSERT_TRUE(expected.has_value());
    const QImage scene(folder.filePath(QStringLiteral("scene.png")));
    const QImage preview(folder.filePath(QStringLiteral("preview.png")));
    EXPECT_EQ(scene.size(), QSize(2 * SceneWidth, 2 * SceneHeight));
    EXPECT_EQ(scene.convertToFormat(QImage::Format_RGB32), expected->scene.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(preview.convertToFormat(QImage::Format_RGB32), expected->preview.convertToFormat(QImage::Format_RGB32));
}

TEST_F(RenderProcessTest, SigintAndSigtermStopALongRenderAtOnceAndLeaveNoFile)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "the sanitizers slow the render's start too much to time its stop";
#endif
    struct Case {
        int signal;
        int status;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal);
        QProcess process;
        process.setWorkingDirectory(folder.path());
        // About a minute of work on this machine's cores.
        process.start(Program,
                      {QStringLiteral("--scale=16"), QStringLiteral("--scene=big.png"),
                       QStringLiteral("--preview=big-preview.png")});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(1500);
        ASSERT_EQ(process.state(), QProcess::Running);
        // The render would go on for about a minute; it ends long before (within some 40 ms, measured).
        ::kill(pid_t(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.status);
        EXPECT_TRUE(QDir(folder.path()).isEmpty())
            << QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    }
}
}
