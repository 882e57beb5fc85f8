#include "support/Arguments.h"
#include "support/FolderSnapshot.h"
#include "support/StartWithBytes.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Every writer of iceberg-render (a still, a journey's frames, a video of each format) and what the name it writes
// leads to: a device, a fifo, a link to a device, a dangling link, a loop of links, a link to a regular file, one of
// the run's inputs, names that are not UTF-8; and what befalls the run: a full disk, SIGINT at a random moment. For
// each, the status, the message and every file before and after.
namespace {
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");
const QByteArray Advice = "Try 'iceberg-render --help'.\n";

// Two frames, at low quality: the drawing is short, the encoders run whole.
const std::initializer_list<const char*> Trip
    = {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.2", "--fps", "10", "--quality", "low"};
const std::initializer_list<const char*> TripTimes = {"--seconds", "0.2", "--fps", "10", "--quality", "low"};

enum class Kind { Still, Frames, Video };

struct Writer {
    const char* name;
    Kind kind;
    const char* suffix; // of the file written
    QByteArray magic; // what the file written starts with, from magicAt on
    int magicAt;
};

const Writer Writers[] = {
    {"still", Kind::Still, "png", "\x89PNG", 0},
    {"frames", Kind::Frames, "png", "\x89PNG", 0},
    {"mp4", Kind::Video, "mp4", "ftyp", 4},
    {"webm", Kind::Video, "webm", "\x1a\x45\xdf\xa3", 0},
    {"gif", Kind::Video, "gif", "GIF89a", 0},
    {"apng", Kind::Video, "apng", "\x89PNG", 0},
    {"webp", Kind::Video, "webp", "WEBP", 8},
};

enum class Name {
    Device,
    Fifo,
    LinkToDevice,
    DanglingLink,
    LinkLoop,
    LinkToRegularFile,
    Input,
    NotUtf8, // every name of the run, its input's and its output's
    FullDisk, // a limit on the size of files makes the writes fail as a full disk would
    Interrupted, // SIGINT at a moment between the start and twice a whole run
};

const char* NameText(Name name)
{
    switch (name) {
    case Name::Device:
        return "a device";
    case Name::Fifo:
        return "a fifo";
    case Name::LinkToDevice:
        return "a link to a device";
    case Name::DanglingLink:
        return "a dangling link";
    case Name::LinkLoop:
        return "a loop of links";
    case Name::LinkToRegularFile:
        return "a link to a regular file";
    case Name::Input:
        return "an input of the run";
    case Name::NotUtf8:
        return "names that are not UTF-8";
    case Name::FullDisk:
        return "a full disk";
    case Name::Interrupted:
        return "SIGINT at a random moment";
    }
    return "";
}

// The names of that case, each with a byte that UTF-8 never has.
const QByteArray OddJourney = "j\xfe.json";
const QByteArray OddPicture = "in\xfe.png";
const QByteArray OddFrames = "fr\xff";

QByteArray OddOutput(const Writer& writer)
{
    return "out\xff." + QByteArray(writer.suffix);
}

bool Root()
{
    return ::geteuid() == 0;
}

QByteArray Bytes(const QString& text)
{
    return QFile::encodeName(text);
}

// QFile would write the name as UTF-8.
void PutBytes(const QByteArray& path, const QByteArray& contents)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0) << path.toStdString();
    EXPECT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
    ::close(fd);
}

void Link(const QByteArray& target, const QString& path)
{
    ASSERT_EQ(::symlink(target.constData(), Bytes(path).constData()), 0) << path.toStdString();
}

void RunToEnd(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(Program, arguments);
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

void RunToEnd(const QByteArrayList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    StartWithBytes(process, Bytes(Program), arguments);
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

QByteArrayList BytesOf(const QStringList& arguments)
{
    QByteArrayList bytes;
    for (const QString& argument : arguments) {
        bytes.append(Bytes(argument));
    }
    return bytes;
}

// The files a run writes where it may, as on a disk with 1 KiB left; SIGXFSZ ignored, a write past it fails with
// EFBIG.
void LimitFileSizes()
{
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
}

const QByteArray JourneyJson = R"({"keyframes": [{"cx": -0.641, "cy": 0.347}, {"cx": -0.2, "cy": 0.7}]})";

// One run of the table, in a folder of its own.
struct CaseRun {
    const Writer* writer;
    Name name;
    std::unique_ptr<QTemporaryDir> folder;
    FolderSnapshot before;
    std::unique_ptr<QProcess> process;
};

class RenderOutputsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QFileInfo(Program).isExecutable()) << Program.toStdString(); }
};

// The name each writer is given: its file, or the first frame of its folder that is not there yet.
QString OddName(const Writer& writer)
{
    return writer.kind == Kind::Frames ? QStringLiteral("frames/frame-00001.png")
                                       : QStringLiteral("out.") + QLatin1String(writer.suffix);
}

QByteArrayList ArgumentsFor(const Writer& writer, Name name)
{
    if (name == Name::NotUtf8) {
        switch (writer.kind) {
        case Kind::Still:
            return {"--from", OddPicture, "--scene", "scene\xff.png", "--preview", OddOutput(writer)};
        case Kind::Frames:
            return QByteArrayList{"--journey", OddJourney} + BytesOf(ArgumentsOf(TripTimes))
                + QByteArrayList{"--frames", OddFrames};
        case Kind::Video:
            return QByteArrayList{"--journey", OddJourney} + BytesOf(ArgumentsOf(TripTimes))
                + QByteArrayList{"--video", OddOutput(writer)};
        }
    }
    const QString odd = OddName(writer);
    const bool input = name == Name::Input;
    switch (writer.kind) {
    case Kind::Still:
        return BytesOf((input ? QStringList{QStringLiteral("--from"), odd} : ArgumentsOf({"--quality", "low"}))
                       + QStringList{QStringLiteral("--preview"), odd});
    case Kind::Frames:
        return BytesOf(
            (input ? QStringList{QStringLiteral("--journey"), odd} + ArgumentsOf(TripTimes) : ArgumentsOf(Trip))
            + ArgumentsOf({"--frames", "frames"}));
    case Kind::Video:
        return BytesOf(
            (input ? QStringList{QStringLiteral("--journey"), odd} + ArgumentsOf(TripTimes) : ArgumentsOf(Trip))
            + QStringList{QStringLiteral("--video"), odd});
    }
    return {};
}

// Makes the odd name in folder; why the case cannot be had here, or empty.
QString Prepare(const Writer& writer, Name name, const QString& folder)
{
    const QDir at(folder);
    const bool frames = writer.kind == Kind::Frames;
    if (frames) {
        at.mkdir(QStringLiteral("frames"));
    }
    const QString odd = at.filePath(OddName(writer));
    const QByteArray up = frames ? "../" : "";
    switch (name) {
    case Name::Device:
        if (!Root()) {
            return QStringLiteral("mknod needs root");
        }
        EXPECT_EQ(::mknod(Bytes(odd).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        break;
    case Name::Fifo:
        EXPECT_EQ(::mkfifo(Bytes(odd).constData(), 0666), 0);
        break;
    case Name::LinkToDevice:
        // A device of the folder's own where it may be made: a writer that replaced what the link leads to would
        // replace /dev/null itself, as root.
        if (Root()) {
            EXPECT_EQ(::mknod(Bytes(at.filePath(QStringLiteral("null"))).constData(), S_IFCHR | 0666, makedev(1, 3)),
                      0);
            Link(up + "null", odd);
        } else {
            Link("/dev/null", odd);
        }
        break;
    case Name::DanglingLink:
        if (frames) {
            at.mkdir(QStringLiteral("outside"));
            Link("../outside/stolen.png", odd);
        } else {
            Link(QByteArray("fresh.") + writer.suffix, odd);
        }
        break;
    case Name::LinkLoop:
        Link(Bytes(QFileInfo(odd).fileName()), odd);
        break;
    case Name::LinkToRegularFile:
        PutFile(at.filePath(QStringLiteral("real.") + QLatin1String(writer.suffix)), "old");
        Link(up + "real." + writer.suffix, odd);
        break;
    case Name::Input:
        if (writer.kind == Kind::Still) {
            RunToEnd(ArgumentsOf({"--quality", "low", "--preview", "out.png"}), folder);
        } else {
            PutFile(odd, JourneyJson);
        }
        break;
    case Name::NotUtf8:
        if (frames) {
            at.rmdir(QStringLiteral("frames"));
        }
        if (writer.kind == Kind::Still) {
            RunToEnd(QByteArrayList{"--quality", "low", "--preview", OddPicture}, folder);
        } else {
            PutBytes(Bytes(folder) + '/' + OddJourney, JourneyJson);
        }
        break;
    case Name::FullDisk:
    case Name::Interrupted:
        // An old file at the name, which must stay unless the new one takes its place whole.
        if (!frames) {
            PutFile(odd, "old");
        }
        break;
    }
    return QString();
}

// What the run must tell on its one line, or empty when it writes its file.
QByteArray Refusal(const Writer& writer, Name name)
{
    const QByteArray odd = Bytes(OddName(writer));
    QByteArray named;
    switch (writer.kind) {
    case Kind::Still:
        named = "--preview '" + odd + "': cannot write: ";
        break;
    case Kind::Frames:
        named = "--frames 'frames': cannot write frame-00001.png: ";
        break;
    case Kind::Video:
        named = "--video '" + odd + "': cannot write: ";
        break;
    }
    switch (name) {
    case Name::Device:
    case Name::Fifo:
    case Name::LinkToDevice:
        return named + "not a regular file";
    case Name::LinkLoop:
        return named + "Too many levels of symbolic links";
    case Name::DanglingLink:
    case Name::LinkToRegularFile:
        // A frame is never written through a link.
        return writer.kind == Kind::Frames ? named + "not a regular file" : QByteArray();
    case Name::Input:
        if (writer.kind == Kind::Still) {
            return "--from and --preview name the same file '" + odd + "'";
        }
        if (writer.kind == Kind::Frames) {
            return "--journey '" + odd + "' is one of the frames of --frames 'frames'";
        }
        return "--journey and --video name the same file '" + odd + "'";
    case Name::FullDisk:
        // The first frame is the first to fail.
        return (writer.kind == Kind::Frames ? "--frames 'frames': cannot write frame-00000.png: " : named)
            + "File too large";
    case Name::NotUtf8:
    case Name::Interrupted:
        return QByteArray();
    }
    return QByteArray();
}

// The names that a run that succeeds writes: where a link that is followed leads, or the names not UTF-8.
QByteArrayList Written(const Writer& writer, Name name)
{
    if (name == Name::NotUtf8) {
        switch (writer.kind) {
        case Kind::Still:
            return {"scene\xff.png", OddOutput(writer)};
        case Kind::Frames:
            return {OddFrames + "/frame-00000.png", OddFrames + "/frame-00001.png"};
        case Kind::Video:
            return {OddOutput(writer)};
        }
    }
    if (name == Name::Interrupted) {
        return writer.kind == Kind::Frames ? QByteArrayList{"frames/frame-00000.png", "frames/frame-00001.png"}
                                           : QByteArrayList{Bytes(OddName(writer))};
    }
    return {(name == Name::DanglingLink ? "fresh." : "real.") + QByteArray(writer.suffix)};
}

// A frames run writes its journey into the folder before the first frame: once written it stays, whole, whatever
// befalls the frames.
void TakeFramesJourney(const Writer& writer, const QByteArray& folder, const FolderSnapshot& after,
                       FolderSnapshot& expected)
{
    const QByteArray name = folder + "/journey.iceberg.json";
    if (writer.kind == Kind::Frames && after.contains(name)) {
        expected[name] = after.value(name);
        EXPECT_TRUE(QJsonDocument::fromJson(after.value(name)).isObject()) << name.toStdString();
    }
}

void ExpectMagic(const Writer& writer, const QByteArray& name, const FolderSnapshot& after)
{
    EXPECT_EQ(after.value(name).mid(writer.magicAt, writer.magic.size()).toHex().toStdString(),
              writer.magic.toHex().toStdString())
        << name.toStdString();
}

int StatusOf(const QProcess& process)
{
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Either the run ended with the signal's status, or before its main began as the signal's default does, and
// nothing is replaced (frames: those written stay, each whole); or it had written everything and ends with 0.
void ExpectStoppedOrWhole(const Writer& writer, int status, const QByteArray& err, const FolderSnapshot& before,
                          const FolderSnapshot& after)
{
    const QByteArrayList written = Written(writer, Name::Interrupted);
    if (status == 0) {
        EXPECT_EQ(err.toStdString(), "");
        FolderSnapshot expected = before;
        for (const QByteArray& name : written) {
            expected[name] = after.value(name);
            ExpectMagic(writer, name, after);
        }
        TakeFramesJourney(writer, "frames", after, expected);
        EXPECT_EQ(Described(after), Described(expected));
        return;
    }
    EXPECT_TRUE(status == 128 + SIGINT || status == -1) << status << ' ' << err.toStdString();
    EXPECT_EQ(err.toStdString(), "");
    FolderSnapshot expected = before;
    for (const QByteArray& name : written) {
        if (writer.kind == Kind::Frames && after.contains(name)) {
            expected[name] = after.value(name);
            EXPECT_FALSE(QImage::fromData(after.value(name), "PNG").isNull()) << name.toStdString();
        }
    }
    TakeFramesJourney(writer, "frames", after, expected);
    EXPECT_EQ(Described(after), Described(expected));
}
}

TEST_F(RenderOutputsTest, EveryWriterReplacesOnlyRegularFilesAndNoneOfItsInputs)
{
    const Name names[]
        = {Name::Device, Name::Fifo,    Name::LinkToDevice, Name::DanglingLink, Name::LinkLoop, Name::LinkToRegularFile,
           Name::Input,  Name::NotUtf8, Name::FullDisk};
    QRandomGenerator random(25);
    std::vector<qint64> wholeRuns; // microseconds, of the longest run of each writer that wrote its files
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.name);
        // The cases of a writer run at once, each in its folder.
        std::vector<CaseRun> runs;
        QElapsedTimer clock;
        clock.start();
        for (const Name name : names) {
            CaseRun run{&writer, name, std::make_unique<QTemporaryDir>(), {}, nullptr};
            ASSERT_TRUE(run.folder->isValid());
            const QString unavailable = Prepare(writer, name, run.folder->path());
            if (!unavailable.isEmpty()) {
                std::cout << "[ SKIPPED  ] " << writer.name << ", " << NameText(name) << ": "
                          << unavailable.toStdString() << '\n';
                continue;
            }
            run.before = SnapshotOf(run.folder->path());
            run.process = std::make_unique<QProcess>();
            run.process->setWorkingDirectory(run.folder->path());
            StartWithBytes(*run.process, Bytes(Program), ArgumentsFor(writer, name),
                           name == Name::FullDisk ? LimitFileSizes : std::function<void()>());
            runs.push_back(std::move(run));
        }
        qint64 wholeRun = 0; // microseconds, of the longest run that wrote its files
        for (CaseRun& run : runs) {
            SCOPED_TRACE(NameText(run.name));
            ASSERT_TRUE(run.process->waitForFinished(120000));
            const int status = StatusOf(*run.process);
            const QByteArray err = run.process->readAllStandardError();
            const FolderSnapshot after = SnapshotOf(run.folder->path());
            const QByteArray refusal = Refusal(writer, run.name);
            if (!refusal.isEmpty()) {
                EXPECT_EQ(status, 2) << err.toStdString();
                // Told as a still's failure is, and a usage error followed by the advice.
                EXPECT_EQ(err.toStdString(), ("iceberg-render: " + refusal + '\n'
                                              + (run.name == Name::Input ? Advice : QByteArray()))
                                                 .toStdString());
                FolderSnapshot expected = run.before;
                if (run.name == Name::FullDisk) {
                    TakeFramesJourney(writer, "frames", after, expected);
                }
                EXPECT_EQ(Described(after), Described(expected));
                continue;
            }
            wholeRun = std::max(wholeRun, clock.nsecsElapsed() / 1000);
            EXPECT_EQ(status, 0) << err.toStdString();
            EXPECT_EQ(err.toStdString(), "");
            // The link stays and leads to the file written; nothing else changes. A name that is not UTF-8 is
            // written under its bytes.
            FolderSnapshot expected = run.before;
            for (const QByteArray& written : Written(writer, run.name)) {
                expected[written] = after.value(written);
                ExpectMagic(writer, written, after);
            }
            if (run.name == Name::NotUtf8 && writer.kind == Kind::Frames) {
                expected[OddFrames] = "folder";
                EXPECT_TRUE(after.contains(OddFrames + "/journey.iceberg.json"));
                TakeFramesJourney(writer, OddFrames, after, expected);
            }
            EXPECT_EQ(Described(after), Described(expected));
            if (run.name == Name::NotUtf8 && writer.kind == Kind::Frames) {
                // The frames read back under the folder's bytes.
                RunToEnd(QByteArrayList{"--from-frames", OddFrames, "--fps", "10", "--video", "joined.gif"},
                         run.folder->path());
                EXPECT_TRUE(SnapshotOf(run.folder->path()).value("joined.gif").startsWith("GIF89a"));
            }
            if (run.name == Name::NotUtf8) {
                RemoveEverythingUnder(run.folder->path());
            }
        }
        wholeRuns.push_back(wholeRun);
    }
#ifndef ICEBERG_SANITIZED
    // A stop anywhere from the start to twice a whole run's time (measured with the other cases beside it), every
    // writer's at once. Under the sanitizers it would check the handling of signals, not the memory, at length.
    struct Stop {
        const Writer* writer;
        quint32 delay; // microseconds
        std::unique_ptr<QTemporaryDir> folder;
        FolderSnapshot before;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Stop> stops;
    for (std::size_t index = 0; index < std::size(Writers); ++index) {
        const Writer& writer = Writers[index];
        Stop stop{&writer,
                  random.bounded(quint32(std::max<qint64>(2 * wholeRuns[index], 1000))),
                  std::make_unique<QTemporaryDir>(),
                  {},
                  std::make_unique<QProcess>()};
        ASSERT_TRUE(stop.folder->isValid());
        ASSERT_EQ(Prepare(writer, Name::Interrupted, stop.folder->path()), QString());
        stop.before = SnapshotOf(stop.folder->path());
        stop.process->setWorkingDirectory(stop.folder->path());
        stops.push_back(std::move(stop));
    }
    QElapsedTimer clock;
    clock.start();
    for (Stop& stop : stops) {
        StartWithBytes(*stop.process, Bytes(Program), ArgumentsFor(*stop.writer, Name::Interrupted));
        ASSERT_TRUE(stop.process->waitForStarted());
    }
    std::vector<Stop*> byDelay;
    for (Stop& stop : stops) {
        byDelay.push_back(&stop);
    }
    std::sort(byDelay.begin(), byDelay.end(), [](const Stop* a, const Stop* b) { return a->delay < b->delay; });
    for (Stop* stop : byDelay) {
        const qint64 now = clock.nsecsElapsed() / 1000;
        if (now < stop->delay) {
            QThread::usleep(quint64(stop->delay - now));
        }
        ::kill(pid_t(stop->process->processId()), SIGINT);
    }
    for (Stop& stop : stops) {
        SCOPED_TRACE(testing::Message() << stop.writer->name << ", " << NameText(Name::Interrupted) << " after "
                                        << stop.delay << " us");
        ASSERT_TRUE(stop.process->waitForFinished(60000));
        ExpectStoppedOrWhole(*stop.writer, StatusOf(*stop.process), stop.process->readAllStandardError(), stop.before,
                             SnapshotOf(stop.folder->path()));
    }
#endif
}

// A video over one of the frames it joins would lose that frame.
TEST_F(RenderOutputsTest, AJoinedVideoIsNotWrittenOverOneOfItsFrames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RunToEnd(ArgumentsOf(Trip) + ArgumentsOf({"--frames", "same"}), folder.path());
    ASSERT_TRUE(QFile::link(QStringLiteral("same"), folder.filePath(QStringLiteral("alias"))));
    const FolderSnapshot before = SnapshotOf(folder.path());
    for (const char* video : {"same/frame-00000.png", "alias/frame-00001.png", "./same/../same/frame-00001.png"}) {
        SCOPED_TRACE(video);
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(Program, ArgumentsOf({"--from-frames", "same", "--fps", "10", "--video", video}));
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "iceberg-render: --video '" + std::string(video) + "' is one of the frames of --from-frames 'same'\n"
                      + Advice.toStdString());
        EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(before));
    }
}

// A name of 250 bytes is a good name: its temporary's name, longer by some bytes, must not make it fail after the
// drawing.
TEST_F(RenderOutputsTest, ALongNameIsWrittenAsAnyOther)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString still = QString(246, QLatin1Char('s')) + QStringLiteral(".png");
    const QString video = QString(245, QLatin1Char('v')) + QStringLiteral(".apng");
    RunToEnd(ArgumentsOf({"--quality", "low", "--preview"}) + QStringList{still}, folder.path());
    RunToEnd(ArgumentsOf(Trip) + QStringList{QStringLiteral("--video"), video}, folder.path());
    const FolderSnapshot after = SnapshotOf(folder.path());
    EXPECT_EQ(after.keys(), (QByteArrayList{Bytes(still), Bytes(video)}));
    EXPECT_EQ(QImage::fromData(after.value(Bytes(still))).size(), QSize(149, 149));
    EXPECT_TRUE(after.value(Bytes(video)).startsWith("\x89PNG"));
}

// A stop during a video's last flush, when the encoders write what they held back: either the old file stays and
// the status is the signal's, or the new video is in its place and the status is 0. A two-frame WebM is encoded
// whole in its flush, which takes most of the run; the signals are spread evenly over twice the middle one of three
// whole runs, so that some come in the flush and some after the end.
TEST_F(RenderOutputsTest, AStopDuringTheLastFlushKeepsTheOldVideoOrEndsWithTheNew)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "many runs, slow under the sanitizers";
#endif
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList arguments = ArgumentsOf(Trip) + ArgumentsOf({"--video", "v.webm"});
    std::vector<qint64> runs;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        RunToEnd(arguments, folder.path());
        runs.push_back(clock.nsecsElapsed() / 1000);
    }
    // The stops are spread over twice the longest run, and further while none has come after the end: a machine
    // that grew busier after the measuring runs still sees both outcomes.
    const qint64 longest = *std::max_element(runs.begin(), runs.end());
    constexpr int Attempts = 8;
    constexpr int MostAttempts = 2 * Attempts;
    int stopped = 0;
    int finished = 0;
    for (int attempt = 0; attempt < Attempts || (finished == 0 && attempt < MostAttempts); ++attempt) {
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        PutFile(folder.filePath(QStringLiteral("v.webm")), "OLDV");
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(Program, arguments);
        ASSERT_TRUE(process.waitForStarted());
        QThread::usleep(quint64(longest * 2 * (attempt + 1) / Attempts));
        ::kill(pid_t(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(60000));
        const FolderSnapshot after = SnapshotOf(folder.path());
        EXPECT_EQ(after.keys(), QByteArrayList{QByteArray("v.webm")}) << NamesOf(after);
        // A signal before the program's main has begun ends it as the signal's default does.
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
            ++finished;
            EXPECT_TRUE(after.value("v.webm").startsWith("\x1a\x45\xdf\xa3"));
        } else {
            ++stopped;
            if (process.exitStatus() == QProcess::NormalExit) {
                EXPECT_EQ(process.exitCode(), 128 + SIGTERM);
            }
            EXPECT_EQ(after.value("v.webm").toStdString(), "OLDV");
        }
    }
    EXPECT_GT(stopped, 0);
    EXPECT_GT(finished, 0);
}

// A stop while the variations' files are written, after the sheet's picture is made: either every old file stays
// and the status is the signal's, or the sheet and every variation are new and the status is 0. The stops are
// spread over one and a half times the longest of three whole runs, so that several come while the files are
// written.
TEST_F(RenderOutputsTest, AStopWhileTheVariationsAreWrittenKeepsEveryOldFileOrEndsWithTheNew)
{
#ifdef ICEBERG_SANITIZED
    GTEST_SKIP() << "many runs, slow under the sanitizers";
#endif
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList arguments
        = ArgumentsOf({"--quality", "low", "--variations", "4", "--scene", "sheet.png", "--scene-dir", "vd"});
    const QByteArrayList names = {"sheet.png", "vd/variation-1.png", "vd/variation-2.png", "vd/variation-3.png",
                                  "vd/variation-4.png"};
    const auto putOld = [&] {
        QDir(folder.path()).mkdir(QStringLiteral("vd"));
        for (const QByteArray& name : names) {
            PutFile(folder.filePath(QString::fromUtf8(name)), "OLD");
        }
    };
    qint64 longest = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        RunToEnd(arguments, folder.path());
        longest = std::max(longest, clock.nsecsElapsed() / 1000);
    }
    constexpr int Attempts = 16;
    int stopped = 0;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        putOld();
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(Program, arguments);
        ASSERT_TRUE(process.waitForStarted());
        QThread::usleep(quint64(longest * 3 * (attempt + 1) / (2 * Attempts)));
        ::kill(pid_t(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(60000));
        const FolderSnapshot after = SnapshotOf(folder.path());
        const QByteArrayList expected = QByteArrayList{"sheet.png", "vd"} + names.mid(1);
        EXPECT_EQ(QByteArrayList(after.keys()), expected) << NamesOf(after);
        const bool finished = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!finished) {
            ++stopped;
            if (process.exitStatus() == QProcess::NormalExit) {
                EXPECT_EQ(process.exitCode(), 128 + SIGTERM);
            }
        }
        for (const QByteArray& name : names) {
            EXPECT_EQ(after.value(name) == "OLD", !finished) << name.toStdString();
        }
    }
    EXPECT_GT(stopped, 0);
}
