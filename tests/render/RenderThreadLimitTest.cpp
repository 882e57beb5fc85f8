/*
 * Starts the renderer as a child process under prlimit and judges it from outside, by its exit
 * code, its error output and the files it leaves. SetUp decides how a limited run is possible: it
 * finds the tool and, for root, prepares a copy of the program that nobody can run. startLimited
 * then builds the command from those results, so it needs a SetUp that finished without skipping.
 * The tests compare pictures with an unlimited run, decode videos in the test's own process, and
 * stop a long render halfway.
 */
#include "support/DecodedVideo.h"
#include "support/NobodysCopies.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <optional>
#include <unistd.h>

// iceberg-render where the system gives it no thread at all (RLIMIT_NPROC reached): the pictures, drawn by the
// calling thread alone, are those of a run with every worker, and SIGTERM still stops it.
namespace {
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");

class RenderThreadLimitTest : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef ICEBERG_SANITIZED
        GTEST_SKIP() << "the sanitizers start threads of their own, which the limit refuses";
#endif
        prlimit_ = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        if (prlimit_.isEmpty()) {
            GTEST_SKIP() << "prlimit is needed to run with a limit on processes";
        }
        if (geteuid() == 0) {
            // Filled for root alone; startLimited takes its being empty to mean that the program
            // runs directly as the current user.
            nobody_.emplace(QStringList{Program});
            if (!nobody_->unavailable().isEmpty()) {
                GTEST_SKIP() << "the limit binds no one as root: " << nobody_->unavailable().toStdString();
            }
        }
        ASSERT_TRUE(folder.isValid());
        // The limited run may be another user's.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                  | QFile::WriteOther | QFile::ExeOther);
    }

    // The limit binds no one as root: there the program runs as nobody, who has no process but it.
    void startLimited(QProcess& process, const QStringList& arguments) const
    {
        QStringList command = nobody_ ? nobody_->asNobody() : QStringList();
        // The limit counts a user's threads, and the program's main thread is already one, so any
        // further one is refused. The "--" ends prlimit's own options, so that "--scale=3" and the
        // like reach the program.
        command << prlimit_ << QStringLiteral("--nproc=1") << QStringLiteral("--")
                << (nobody_ ? nobody_->copy(Program) : Program);
        command += arguments;
        process.setWorkingDirectory(folder.path());
        // start takes the list by reference, so the first word is gone from it by the time start
        // reads it, whichever argument is evaluated first.
        process.start(command.takeFirst(), command);
    }

    QTemporaryDir folder;
    QString prlimit_;
    std::optional<NobodysCopies> nobody_;
};

TEST_F(RenderThreadLimitTest, WithoutThreadsTheCallingThreadDrawsTheSamePictures)
{
    for (const int scale : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const QString scaleArgument = QStringLiteral("--scale=%1").arg(scale);
        QProcess limited;
        startLimited(
            limited,
            {scaleArgument, QStringLiteral("--scene=limited.png"), QStringLiteral("--preview=limited-preview.png")});
        ASSERT_TRUE(limited.waitForFinished(60000)) << "the limited run did not end";
        ASSERT_EQ(limited.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(limited.exitCode(), 0);
        EXPECT_EQ(limited.readAllStandardError(), QByteArray());

        // The reference run has the same scale and folder but other file names, so neither run
        // overwrites the other's pictures.
        QProcess free;
        free.setWorkingDirectory(folder.path());
        free.start(Program,
                   {scaleArgument, QStringLiteral("--scene=free.png"), QStringLiteral("--preview=free-preview.png")});
        ASSERT_TRUE(free.waitForFinished(60000));
        ASSERT_EQ(free.exitCode(), 0);

        const QImage scene(folder.filePath(QStringLiteral("limited.png")));
        // Two null images compare equal, so the scene has to load before the comparison below says
        // anything.
        ASSERT_FALSE(scene.isNull());
        EXPECT_EQ(scene, QImage(folder.filePath(QStringLiteral("free.png"))));
        EXPECT_EQ(QImage(folder.filePath(QStringLiteral("limited-preview.png"))),
                  QImage(folder.filePath(QStringLiteral("free-preview.png"))));
    }
}

// The encoders' own threads are refused too: an encoder of one thread writes the video.
TEST_F(RenderThreadLimitTest, WithoutThreadsEveryVideoIsWritten)
{
    for (const char* name : {"limited.mp4", "limited.webm"}) {
        SCOPED_TRACE(name);
        QProcess limited;
        startLimited(limited, {QStringLiteral("--through=-0.641,0.347"), QStringLiteral("--through=-0.2,0.7"),
                               QStringLiteral("--seconds=0.2"), QStringLiteral("--fps=10"),
                               QStringLiteral("--video=") + QLatin1String(name)});
        ASSERT_TRUE(limited.waitForFinished(60000)) << "the limited run did not end";
        ASSERT_EQ(limited.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(limited.exitCode(), 0) << limited.readAllStandardError().toStdString();
        const DecodedVideo video = DecodeVideo(folder.filePath(QLatin1String(name)));
        EXPECT_TRUE(video.error.isEmpty()) << video.error.toStdString();
        // 0.2 seconds at 10 frames a second make 2 frames.
        EXPECT_EQ(video.frames.size(), 2u);
    }
}

TEST_F(RenderThreadLimitTest, WithoutThreadsSigtermStillStopsTheRender)
{
    QProcess process;
    // Minutes of work for one thread.
    startLimited(
        process,
        {QStringLiteral("--scale=8"), QStringLiteral("--scene=big.png"), QStringLiteral("--preview=big-preview.png")});
    ASSERT_TRUE(process.waitForStarted());
    // waitForStarted tells only that the first command runs; prlimit then becomes the program by
    // exec. The pause leaves time for that and for the drawing to begin, so that the signal meets
    // a render at work.
    QThread::msleep(1500);
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        FAIL() << "SIGTERM did not stop the render";
    }
    // A process that the signal itself ended would count as CrashExit: the program has to catch
    // SIGTERM and leave by itself, with 128 + 15 = 143.
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 143);
    // A stopped render leaves nothing under the names it was to write, not even part of a picture.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("big.png"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("big-preview.png"))));
}
}
