#include "support/DecodedVideo.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <string>

// iceberg-render where threads run out at any count (a limit on processes or memory is reached by whichever thread
// comes next: the engine's, Qt's or a library's): each run ends within a bound, with the pictures of a run that had
// every thread or with one line and status 2, and SIGTERM stops it. A video whose encoder has threads of its own is
// written at every count, by an encoder of one thread where the system gives no more.
namespace {
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");
constexpr int Bound = 60000; // ms: far beyond a run's seconds, far short of for good

class RenderThreadCountTest : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef ICEBERG_SANITIZED
        GTEST_SKIP() << "the sanitizers' runtime must come before any preloaded library";
#endif
        ASSERT_TRUE(folder.isValid());
    }

    void start(QProcess& process, const QStringList& arguments, int threads) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (threads >= 0) {
            environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ICEBERG_THREADS_GIVEN_LIBRARY));
            environment.insert(QStringLiteral("ICEBERG_THREADS_GIVEN"), QString::number(threads));
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(Program, arguments);
    }

    // Runs to its end within the bound, or is killed and fails the test.
    void run(QProcess& process, const QStringList& arguments, int threads) const
    {
        start(process, arguments, threads);
        if (!process.waitForFinished(Bound)) {
            process.kill();
            process.waitForFinished();
            FAIL() << "the run did not end";
        }
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

struct Work {
    const char* name;
    QStringList arguments; // FILE stands for the output's name
    QStringList outputs;
    bool lossy = false; // the output is a video whose encoder's threads shape its bytes: compared decoded
    QStringList prepared = {}; // a run with every thread that writes the work's inputs first
};

const Work Works[] = {
    {"a still at a scale", {"--preset=1", "--scale=4", "--scene=FILE.png", "--preview=FILE-preview.png"},
     {".png", "-preview.png"}},
    {"an animated PNG", {"--through=-0.641,0.347", "--through=-0.2,0.7", "--seconds=0.4", "--fps=10",
                         "--video=FILE.apng"}, {".apng"}},
    {"an MP4", {"--through=-0.641,0.347", "--through=-0.2,0.7", "--seconds=0.2", "--fps=10", "--video=FILE.mp4"},
     {".mp4"}, true},
    {"a WebM", {"--through=-0.641,0.347", "--through=-0.2,0.7", "--seconds=0.2", "--fps=10", "--video=FILE.webm"},
     {".webm"}, true},
    {"a WebM of frames", {"--from-frames=frames", "--video=FILE.webm"}, {".webm"}, true,
     {"--through=-0.641,0.347", "--through=-0.2,0.7", "--seconds=0.2", "--fps=10", "--frames=frames"}},
};

// The same frames as the video written with every thread, as near as a lossy encoder of another count of threads
// comes.
void ExpectSameFrames(const QString& mine, const QString& theirs)
{
    const DecodedVideo limited = DecodeVideo(mine);
    const DecodedVideo free = DecodeVideo(theirs);
    ASSERT_TRUE(limited.error.isEmpty()) << limited.error.toStdString();
    ASSERT_EQ(limited.frames.size(), free.frames.size());
    for (std::size_t frame = 0; frame < free.frames.size(); ++frame) {
        ASSERT_EQ(limited.frames[frame].size(), free.frames[frame].size());
        EXPECT_GT(PeakSignalToNoise(limited.frames[frame], free.frames[frame], SignalChannels::Luma), 40.0)
            << "frame " << frame;
    }
}

QStringList named(const QStringList& arguments, const QString& name)
{
    QStringList result;
    for (const QString& argument : arguments) {
        result.append(QString(argument).replace(QStringLiteral("FILE"), name));
    }
    return result;
}

TEST_F(RenderThreadCountTest, EveryCountEndsWithThePicturesOrOneLine)
{
    // None, a few, the engine's workers, and past them, where Qt's pool asks for its own after those of the engine.
    const int cores = QThread::idealThreadCount();
    const int counts[] = {0, 3, cores, 2 * cores + 3, 2 * cores + 5, 3 * cores};
    for (const Work& work : Works) {
        SCOPED_TRACE(work.name);
        if (!work.prepared.isEmpty()) {
            QProcess preparing;
            run(preparing, work.prepared, -1);
            ASSERT_EQ(preparing.exitCode(), 0) << preparing.readAllStandardError().toStdString();
        }
        QProcess free;
        run(free, named(work.arguments, QStringLiteral("free")), -1);
        ASSERT_EQ(free.exitCode(), 0) << free.readAllStandardError().toStdString();
        for (const int threads : counts) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            const QString name = QStringLiteral("limited%1").arg(threads);
            QProcess limited;
            run(limited, named(work.arguments, name), threads);
            const QByteArray errors = limited.readAllStandardError();
            if (limited.exitCode() == 2 && !work.lossy) {
                EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
                continue;
            }
            ASSERT_EQ(limited.exitCode(), 0) << errors.toStdString();
            for (const QString& output : work.outputs) {
                if (work.lossy) {
                    ExpectSameFrames(path(name + output), path(QStringLiteral("free") + output));
                    continue;
                }
                QFile mine(path(name + output));
                QFile theirs(path(QStringLiteral("free") + output));
                ASSERT_TRUE(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly)) << output.toStdString();
                EXPECT_TRUE(mine.readAll() == theirs.readAll()) << output.toStdString() << " differs";
            }
        }
    }
}

TEST_F(RenderThreadCountTest, SigtermStopsARunThatThreadsRanOutFor)
{
    for (const int threads : {5, 18}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        QProcess process;
        // Far more than a second of work.
        start(process, {QStringLiteral("--scale=8"), QStringLiteral("--scene=big.png")}, threads);
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(1000);
        ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
            FAIL() << "SIGTERM did not stop the render";
        }
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 143);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("big.png"))));
    }
}
}
