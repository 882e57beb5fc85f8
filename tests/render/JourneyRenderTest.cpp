/*
 * Runs the built iceberg-render as a user would, in a temporary folder of its own for each test,
 * and judges it by exit status, output and the files it leaves. The program's own stills, drawn
 * from the c values it lists, are the reference for the frames and videos of a journey. Other
 * tests stop a run, resume it, split it over processes and join its frames, comparing the results
 * by pixels or bytes. Where a run must be refused, the folder's state is recorded just before it
 * and compared afterwards, so a test has to finish its changes to the folder first.
 */
#include "journey/Journey.h"
#include "support/ProgramRun.h"
#include "support/Arguments.h"
#include "support/DecodedVideo.h"
#include "support/FolderSnapshot.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <initializer_list>

namespace {
// The folder of the build is a string literal given by the build, joined to the program's name
// when compiling.
const QString Program = QStringLiteral(ICEBERG_BINARY_DIR "/iceberg-render");

// Three frames of a short trip between two presets, at low quality to keep the drawing short.
const QStringList Trip = ArgumentsOf(
    {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "0.6", "--fps", "5", "--quality", "low"});
// 0.6 seconds at 5 fps. Tests that want another length cut Trip after its fifth word, '--seconds',
// and add their own value, so the order of its words matters.
constexpr int TripFrames = 3;

// GoogleTest makes a new fixture for each test, so no test sees the files of another.
class JourneyRenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test's body from running, so a program that was not
        // built gives one clear failure instead of many odd ones.
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << Program.toStdString();
        ASSERT_TRUE(folder.isValid());
    }

    // The program can be replaced by one that starts iceberg-render itself, such as GNU Parallel
    // or prlimit; the path of iceberg-render is then among the arguments.
    ProgramRun run(const QStringList& arguments, const QString& program = Program)
    {
        // Works in the temporary folder, so the relative names in the arguments are the ones
        // path() resolves.
        return RunProgram(program, arguments, folder.path(), 120000);
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QStringList filesIn(const QString& name = QString()) const
    {
        // Hidden and System bring in names with a leading dot and dangling links, so a leftover
        // partial file cannot go unnoticed. Folders are left out, and tests that care about one
        // check for it separately. Sorting by name lets two lists be compared directly.
        return QDir(path(name)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    static QByteArray contents(const QString& file)
    {
        QFile opened(file);
        // A file that cannot be opened gives the same empty array as an empty one, so tests that
        // compare contents compare the lists of names as well.
        return opened.open(QIODevice::ReadOnly) ? opened.readAll() : QByteArray();
    }

    // The c of every frame, as --list-frames gives it.
    std::vector<QStringList> listedFrames(const QStringList& journey)
    {
        const ProgramRun listed = run(journey + ArgumentsOf({"--list-frames"}));
        // Not a fatal check, because those need a function that returns void. After a failure the
        // caller gets what was printed, perhaps nothing, and has to check the count before it uses
        // an index.
        EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        std::vector<QStringList> lines;
        for (const QString& line : listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Three fields: the frame's number, Cx and Cy. They stay text, so comparing two lists
            // compares the numbers to the last digit.
            lines.push_back(line.split(QLatin1Char(' ')));
        }
        return lines;
    }

    // Each frame drawn as a still by the program, from the c the frame list gives.
    std::vector<QImage> stillsOf(const QStringList& journey)
    {
        std::vector<QImage> stills;
        for (const QStringList& line : listedFrames(journey)) {
            const QString scene = path(QStringLiteral("still.png"));
            // The fields go back to the program as it printed them, without a detour through
            // double. value() gives an empty string for a missing field where an index would be
            // out of range, and the program's refusal then shows up below.
            const ProgramRun still = run({QStringLiteral("--cx"), line.value(1), QStringLiteral("--cy"), line.value(2),
                                          QStringLiteral("--quality"), QStringLiteral("low"), QStringLiteral("--scene"),
                                          scene, QStringLiteral("--preview"), path(QStringLiteral("preview.png"))});
            EXPECT_EQ(still.exitCode, 0) << still.err.toStdString();
            // Brought to one pixel format without alpha, which the frames are converted to as well
            // before they are compared.
            stills.push_back(QImage(scene).convertToFormat(QImage::Format_RGB32));
            // Gone before the next frame, so that a run that draws nothing cannot pass with the
            // picture of the one before.
            QFile::remove(scene);
            QFile::remove(path(QStringLiteral("preview.png")));
        }
        return stills;
    }

    // Status 2, one line of reason naming what is wrong, followed by one of advice for a usage error only, and
    // nothing on standard output.
    static void expectFailure(const ProgramRun& result, const char* named, bool usage)
    {
        EXPECT_EQ(result.exitCode, 2);
        const QString firstLine = result.err.section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(firstLine.startsWith(QLatin1String("iceberg-render: "))) << result.err.toStdString();
        EXPECT_TRUE(firstLine.contains(QString::fromUtf8(named))) << result.err.toStdString();
        // Section 1 is whatever follows the first line break: the advice with its own line break
        // for a usage error, and nothing at all otherwise. A second line of reason would therefore
        // fail here.
        EXPECT_EQ(result.err.section(QLatin1Char('\n'), 1),
                  usage ? QStringLiteral("Try 'iceberg-render --help'.\n") : QString());
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }


    // Deleted with its contents when the fixture is destroyed, at the end of each test.
    QTemporaryDir folder;
};
}

TEST_F(JourneyRenderTest, FramesAndVideosHoldTheStillsOfTheFramesC)
{
    const std::vector<QImage> stills = stillsOf(Trip);
    // Fatal, since the frames and the videos below index the stills by frame number.
    ASSERT_EQ(int(stills.size()), TripFrames);

    const ProgramRun frames = run(Trip + ArgumentsOf({"--frames", "frames"}));
    ASSERT_EQ(frames.exitCode, 0) << frames.err.toStdString();
    // The journey's file comes last because 'j' sorts after 'f'. Any temporary file left behind
    // would show up in this list too.
    ASSERT_EQ(filesIn(QStringLiteral("frames")),
              QStringList({QStringLiteral("frame-00000.png"), QStringLiteral("frame-00001.png"),
                           QStringLiteral("frame-00002.png"), QStringLiteral("journey.iceberg.json")}));
    for (int frame = 0; frame < TripFrames; ++frame) {
        // The name has room for one digit only, which is enough for frames 0 to 2.
        const QImage picture(path(QStringLiteral("frames/frame-0000%1.png").arg(frame)));
        EXPECT_TRUE(PixelsUnlike(picture.convertToFormat(QImage::Format_RGB32), stills[std::size_t(frame)]).empty())
            << "frame " << frame;
    }

    struct Case {
        const char* file;
        QSize size; // the codecs with 4:2:0 colour take even sizes only
        double leastLumaSignalToNoise; // infinite: pixel for pixel
        double leastColourSignalToNoise;
        // Whether the decoded length is checked for this kind of file.
        bool knowsItsLength;
    };
    constexpr double Exact = std::numeric_limits<double>::infinity();
    // A picture is 613 by 445 pixels, odd both ways, so mp4 and webm get one more column and row,
    // 614 by 446. GIF keeps the size but has a palette of at most 256 colours, hence a high limit
    // in place of equality. The same animation is expected under both .apng and .png.
    const Case cases[] = {
        {"trip.apng", {613, 445}, Exact, Exact, false}, {"trip.png", {613, 445}, Exact, Exact, false},
        {"trip.webp", {613, 445}, Exact, Exact, true},  {"trip.mp4", {614, 446}, 35.0, 28.0, true},
        {"trip.webm", {614, 446}, 35.0, 28.0, true},    {"trip.gif", {613, 445}, 38.0, 38.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramRun video = run(Trip + ArgumentsOf({"--video", c.file}));
        ASSERT_EQ(video.exitCode, 0) << video.err.toStdString();
        const DecodedVideo decoded = DecodeVideo(path(QString::fromUtf8(c.file)));
        ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        ASSERT_EQ(int(decoded.frames.size()), TripFrames);
        if (c.knowsItsLength) {
            // Three frames of 0.2 seconds each. The last frame has to be shown for its full time
            // as well: counted from first to last start, the length would be 0.4.
            EXPECT_NEAR(decoded.seconds, 0.6, 0.02);
        }
        for (int frame = 0; frame < TripFrames; ++frame) {
            const QImage& picture = decoded.frames[std::size_t(frame)];
            EXPECT_EQ(picture.size(), c.size);
            const QImage& still = stills[std::size_t(frame)];
            // Comparing with infinity is exact here, as the table holds the very same constant.
            if (c.leastLumaSignalToNoise == Exact) {
                EXPECT_TRUE(PixelsUnlike(picture, still).empty()) << "frame " << frame;
            } else {
                // Half the colour resolution costs the sea's fine noise some of its colour, not its light.
                EXPECT_GE(PeakSignalToNoise(picture, still, SignalChannels::Luma), c.leastLumaSignalToNoise)
                    << "frame " << frame;
                EXPECT_GE(PeakSignalToNoise(picture, still, SignalChannels::Rgb), c.leastColourSignalToNoise)
                    << "frame " << frame;
            }
        }
        QFile::remove(path(QString::fromUtf8(c.file)));
    }
}

// Shortest round-trip numbers with a decimal point, whatever the user's locale, and nothing drawn.
TEST_F(JourneyRenderTest, ListFramesGivesEveryFramesCExactly)
{
    // The same journey is built twice: here as a value, whose points come straight from
    // JourneyFramePoints, and below as arguments of the program. 1.7 seconds at 7 fps are 11.9
    // frames, and frame 11 is read from the points, so there have to be at least 12.
    Journey journey;
    journey.keyframes = {{-0.641, 0.347}, {-0.2, 0.7}, {0.25, -0.1}};
    journey.seconds = 1.7;
    journey.fps = 7;
    journey.loop = true;
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    // Started through QProcess directly because run() offers no way to change the environment.
    process.start(Program,
                  ArgumentsOf({"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--through", "0.25,-0.1",
                               "--seconds", "1.7", "--fps", "7", "--loop", "--list-frames", "--range", "3-11"}));
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10); // frames 3 to 11 and the empty rest after the last line's end
    EXPECT_TRUE(lines.constLast().isEmpty());
    for (int frame = 3; frame <= 11; ++frame) {
        // The range begins at frame 3, so the line of a frame is at its number less 3, while the
        // number printed on it is still the frame's own.
        const QStringList fields = lines[frame - 3].split(QLatin1Char(' '));
        ASSERT_EQ(fields.size(), 3) << lines[frame - 3].toStdString();
        EXPECT_EQ(fields[0].toInt(), frame);
        // Exact equality of doubles is meant: a shortest round-trip number reads back as the very
        // value it was printed from.
        EXPECT_EQ(fields[1].toDouble(), points[std::size_t(frame)].Cx) << fields[1].toStdString();
        EXPECT_EQ(fields[2].toDouble(), points[std::size_t(frame)].Cy) << fields[2].toStdString();
        // Shortest: one digit less would read back otherwise.
        EXPECT_EQ(QString::number(points[std::size_t(frame)].Cx, 'g', QLocale::FloatingPointShortest), fields[1]);
    }
    EXPECT_TRUE(filesIn().isEmpty());
}

// A keyframe that holds is listed once for each frame of its pause, numbered as the frames are drawn and named.
TEST_F(JourneyRenderTest, ListFramesRepeatsAHeldKeyframe)
{
    QFile file(path(QStringLiteral("held.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A hold of 0.4 seconds at 10 fps adds 4 frames to the 10 of the one second of travel, so
    // seconds does not include the pause.
    file.write(R"({"keyframes": [{"cx": -0.641, "cy": 0.347}, {"cx": -0.2, "cy": 0.7, "hold": 0.4},
                                 {"cx": 0.25, "cy": -0.1}], "seconds": 1, "fps": 10})");
    file.close();
    const ProgramRun listed = run(ArgumentsOf({"--journey", "held.json", "--list-frames"}));
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10 + 4);
    int repeats = 0;
    for (int frame = 0; frame < int(lines.size()); ++frame) {
        // The space after the number keeps frame 1 from matching a line that begins with 10.
        EXPECT_TRUE(lines[frame].startsWith(QString::number(frame) + QLatin1Char(' '))) << lines[frame].toStdString();
        // The leading space makes sure that -0.2 is the whole of Cx and not the end of a longer
        // number.
        repeats += lines[frame].endsWith(QLatin1String(" -0.2 0.7")) ? 1 : 0;
    }
    // The pause's four frames, one after the other; the travel itself does not land on the keyframe.
    EXPECT_EQ(repeats, 4);
    // Looks for the place of the pause instead of assuming it, since it depends on how the travel
    // is spread over its frames. The expression must match the whole line.
    const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral(".* -0\\.2 0\\.7$")));
    ASSERT_GE(first, 0);
    // Four matches in total and four in a row from the first one: together they leave no room for
    // a stray frame in between.
    for (qsizetype frame = first; frame < first + 4; ++frame) {
        EXPECT_TRUE(lines[frame].endsWith(QLatin1String(" -0.2 0.7"))) << lines[frame].toStdString();
    }
    // --range counts the same frames.
    const ProgramRun ranged = run(ArgumentsOf({"--journey", "held.json", "--list-frames", "--range"})
                                  << QString::number(first) + QStringLiteral("-13"));
    ASSERT_EQ(ranged.exitCode, 0) << ranged.err.toStdString();
    // The lines must be equal with their numbers, so a range does not count again from 0.
    EXPECT_EQ(ranged.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines.mid(first));
}

// A journey's video carries its journey: --journey takes it as it takes a journey file, and the renderer refuses a
// journey file of work in progress with its reason.
TEST_F(JourneyRenderTest, JourneyOfAVideo)
{
    // The listing made from the options is the reference; the one read back out of each video must
    // match it in number of frames and in each digit.
    const std::vector<QStringList> listed = listedFrames(Trip);
    for (const char* video : {"trip.gif", "trip.webm"}) {
        SCOPED_TRACE(video);
        ASSERT_EQ(run(Trip + ArgumentsOf({"--video", video})).exitCode, 0);
        EXPECT_EQ(listedFrames(ArgumentsOf({"--journey", video})), listed);
    }
    // Options over the video's journey, as over a file's.
    EXPECT_EQ(listedFrames(ArgumentsOf({"--journey", "trip.webm", "--fps", "10"})).size(), 6u);

    QFile file(path(QStringLiteral("one.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Valid JSON with a single keyframe, which is a start for a journey but not one that can be
    // drawn.
    file.write(R"({"keyframes": [{"cx": -0.2, "cy": 0.7}]})");
    file.close();
    expectFailure(run(ArgumentsOf({"--journey", "one.json", "--video", "one.mp4"})),
                  "--journey 'one.json': a journey needs two or more keyframes, not 1", true);
    // A still's picture is a file the program wrote itself, yet it has no journey to offer, and
    // the error must say so.
    ASSERT_EQ(run(ArgumentsOf({"--cx", "0.1", "--cy", "0.2", "--quality", "low", "--scene", "still.png", "--preview",
                               "preview.png"}))
                  .exitCode,
              0);
    expectFailure(run(ArgumentsOf({"--journey", "still.png", "--list-frames"})),
                  "--journey 'still.png': carries no journey", true);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("one.mp4"))));
}

TEST_F(JourneyRenderTest, BadJourneysGiveOneClearErrorAndNoFile)
{
    QFile journey(path(QStringLiteral("typo.json")));
    ASSERT_TRUE(journey.open(QIODevice::WriteOnly));
    // The misspelt key must be refused by name; ignored, it would leave the journey at the default
    // fps without a word.
    journey.write(R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0.25, "cy": 0}], "fsp": 30})");
    journey.close();
    QFile controls(path(QStringLiteral("controls.json")));
    ASSERT_TRUE(controls.open(QIODevice::WriteOnly));
    // In a raw string the escapes reach the JSON reader as they stand, so the key really holds a
    // line break and an escape character. The error has to show them as visible \n and \E, or it
    // would break into two lines and send a control sequence to the terminal.
    controls.write(R"({"keyframes": [{"cx": 0, "cy": 0}, {"cx": 0.25, "cy": 0}], "a\nb\u001b[2J": 30})");
    controls.close();
    // An empty regular file under the name that one case gives to --frames, which needs a folder.
    QFile blocker(path(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Taken after the files above are written, so that what is compared later is what the runs
    // themselves add or remove.
    const QStringList before = filesIn();

    // 0.4 seconds at the default 30 fps are 12 frames, 0 to 11, which puts the range 1-70 past the
    // end.
    const QStringList two = ArgumentsOf({"--through", "-0.5,0.5", "--through", "0.1,-0.6", "--seconds", "0.4"});
    struct Case {
        QStringList arguments;
        const char* named;
        bool usage = true; // false for what goes wrong with the files, once the arguments are good
    };
    // A missing folder is tried with mp4, webp and apng, each of which has to name the video as it
    // was given. An unknown ending is a usage error, known from the name alone, while a missing
    // folder is not.
    const Case cases[] = {
        {ArgumentsOf({"--through", "-0.5,0.5", "--video", "a.mp4"}), "two or more keyframes"},
        {ArgumentsOf({"--through", "nan,0.5", "--through", "0,0", "--video", "a.mp4"}), "--through 'nan,0.5'"},
        {ArgumentsOf({"--through", "0.1,0.5", "--through", "0.1,0.5", "--loop", "--video", "a.mp4"}), "no length"},
        {two + ArgumentsOf({"--fps", "0", "--video", "a.mp4"}), "--fps '0'"},
        {two + ArgumentsOf({"--fps", "500", "--video", "a.mp4"}), "--fps '500'"},
        {two + ArgumentsOf({"--scale", "17", "--video", "a.mp4"}), "--scale '17'"},
        {two + ArgumentsOf({"--video", "a.avi"}), "--video 'a.avi': no video format"},
        {two + ArgumentsOf({"--video", "missing/a.mp4"}), "--video 'missing/a.mp4'", false},
        {two + ArgumentsOf({"--video", "missing/a.webp"}), "--video 'missing/a.webp'", false},
        {two + ArgumentsOf({"--video", "missing/a.apng"}), "--video 'missing/a.apng'", false},
        {two + ArgumentsOf({"--frames", "taken"}), "--frames 'taken'", false},
        {two + ArgumentsOf({"--frames", "x.avi"}), "--frames 'x.avi': 'avi' is no video format"},
        {two + ArgumentsOf({"--frames", "trip.mp4"}), "--frames 'trip.mp4': the name of a video; --video"},
        {two + ArgumentsOf({"--frames", "out", "--range", "1-70"}), "--range '1-70'"},
        {two + ArgumentsOf({"--video", "a.mp4", "--frames", "out"}), "exclude each other"},
        {two + ArgumentsOf({"--video", "a.mp4", "--scene", "s.png"}), "--scene"},
        {two, "one output"},
        {ArgumentsOf({"--journey", "typo.json", "--video", "a.mp4"}), "--journey 'typo.json': unknown key 'fsp'"},
        {ArgumentsOf({"--journey", "controls.json", "--video", "a.mp4"}),
         "--journey 'controls.json': unknown key 'a\\nb\\E[2J'"},
        {ArgumentsOf({"--journey", "none.json", "--video", "a.mp4"}), "--journey 'none.json': cannot read"},
        {ArgumentsOf({"--from-frames", "nowhere", "--video", "a.mp4"}), "--from-frames 'nowhere'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        expectFailure(run(c.arguments), c.named, c.usage);
        EXPECT_EQ(filesIn(), before);
        // filesIn lists no folders, so the two that a refused run might have made are looked for
        // by name.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
    }
}

namespace {
// Whether the process has a handler for the signal, from the mask of caught signals in /proc/PID/status.
bool catchesSignal(qint64 processId, int signal)
{
    // Read anew at each call, since the mask changes once the program installs its handlers. A
    // process that is gone has no such file and counts as not catching the signal.
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            // The mask is hexadecimal after the 7 characters of the label, with signal n at bit n
            // - 1. A mask of 4002 has bits 1 and 14 set, which are SIGINT (2) and SIGTERM (15).
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1u;
        }
    }
    return false;
}
}

TEST_F(JourneyRenderTest, StoppedRunsLeaveNoVideoAndOnlyWholeFrames)
{
    // 100 seconds at 30 fps are 3000 frames, meant to be far from finished when the signal comes.
    const QStringList longTrip = ArgumentsOf(
        {"--through", "-0.641,0.347", "--through", "-0.2,0.7", "--seconds", "100", "--fps", "30", "--quality", "low"});
    struct Case {
        const char* output;
        const char* target;
        int signal;
        QString startedWhenThere; // the run is stopped once this is in the folder, or soon after start if empty
    };
    const Case cases[] = {
        {"--video", "trip.mp4", SIGINT, QString()},
        {"--video", "trip.gif", SIGTERM, QString()},
        {"--frames", "frames", SIGINT, QStringLiteral("frames/frame-00002.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(Program, longTrip + ArgumentsOf({c.output, c.target}));
        ASSERT_TRUE(process.waitForStarted());
        // A video is stopped while its frames are drawn, a frames run once a few are written; either only once
        // the program catches the signal, as the kernel tells.
        for (int wait = 0; wait < 600 && !catchesSignal(process.processId(), c.signal); ++wait) {
            QThread::msleep(10);
        }
        for (int wait = 0; wait < 600; ++wait) {
            // With no file to wait for, the wait ends after 20 rounds of 50 ms, one second;
            // otherwise once the file appears, or after about 30 seconds.
            if (c.startedWhenThere.isEmpty() ? wait >= 20 : QFileInfo::exists(path(c.startedWhenThere))) {
                break;
            }
            QThread::msleep(50);
        }
        ::kill(pid_t(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        // Normal means that the program ended itself after catching the signal and was not killed
        // by it. It reports 128 plus the signal, as shells do: 130 for SIGINT and 143 for SIGTERM.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 128 + c.signal);
        if (QLatin1String(c.output) == QLatin1String("--video")) {
            // Hidden files are listed too, so a half-written video under another name would be
            // found.
            EXPECT_TRUE(filesIn().isEmpty()) << filesIn().join(QLatin1Char(' ')).toStdString();
        } else {
            const QStringList frames = filesIn(QString::fromUtf8(c.target));
            EXPECT_GE(frames.size(), 3);
            // Fewer files than the journey has frames, so the run was really cut short.
            EXPECT_LT(frames.size(), 3000);
            for (const QString& frame : frames) {
                if (frame == QLatin1String("journey.iceberg.json")) {
                    continue;
                }
                // Anchored at both ends, so a partial file with an extra ending does not pass for
                // a frame.
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^frame-\\d{5}\\.png$")).match(frame).hasMatch())
                    << frame.toStdString();
                // A picture that cannot be read is a null image of size 0 by 0, so the size also
                // tells that the file could be loaded.
                EXPECT_EQ(QImage(path(QString::fromUtf8(c.target) + QLatin1Char('/') + frame)).size(), QSize(613, 445))
                    << frame.toStdString();
            }
            QDir(path(QString::fromUtf8(c.target))).removeRecursively();
        }
    }
}

// A frame that is there is kept; the rest are drawn, the same as in one run.
TEST_F(JourneyRenderTest, FramesRunResumesWhereItStopped)
{
    // The first five words of Trip end with '--seconds', whose value becomes 1: five frames at 5
    // fps.
    const QStringList five = Trip.mid(0, 5) + ArgumentsOf({"1", "--fps", "5", "--quality", "low"});
    ASSERT_EQ(run(five + ArgumentsOf({"--frames", "whole"})).exitCode, 0);
    ASSERT_EQ(filesIn(QStringLiteral("whole")).size(), 5 + 1); // and the journey's file

    ASSERT_EQ(run(five + ArgumentsOf({"--frames", "parts", "--range", "0-1"})).exitCode, 0);
    EXPECT_EQ(filesIn(QStringLiteral("parts")).size(), 2 + 1);
    // The marker carries the frame's parameter text, as every frame of the journey does.
    QImage marker(1, 1, QImage::Format_RGB32);
    const QString label = QStringLiteral("Description");
    // A picture of one pixel with the text of the real frame 3: the text lets it pass as a frame
    // of this journey, and the size gives it away if the program keeps it or draws over it.
    marker.setText(label, QImage(path(QStringLiteral("whole/frame-00003.png"))).text(label));
    ASSERT_FALSE(marker.text(label).isEmpty());
    ASSERT_TRUE(marker.save(path(QStringLiteral("parts/frame-00003.png"))));
    const ProgramRun resumed = run(five + ArgumentsOf({"--frames", "parts"}));
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    EXPECT_EQ(filesIn(QStringLiteral("parts")), filesIn(QStringLiteral("whole")));
    for (const QString& frame : filesIn(QStringLiteral("whole"))) {
        const QByteArray made = contents(path(QStringLiteral("parts/") + frame));
        if (frame == QLatin1String("frame-00003.png")) {
            // Still one pixel, so the frame was kept and not drawn again.
            EXPECT_EQ(QImage::fromData(made).size(), QSize(1, 1));
        } else {
            // Byte for byte, so the text in the frames and the journey's file are compared along
            // with the pixels.
            EXPECT_EQ(made, contents(path(QStringLiteral("whole/") + frame))) << frame.toStdString();
        }
    }
}

TEST_F(JourneyRenderTest, SplitOverGnuParallelEqualsOneRun)
{
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    // Skipped, not failed, on a machine without the tool.
    if (parallel.isEmpty()) {
        GTEST_SKIP() << "GNU Parallel is not installed";
    }
    // 1.2 seconds at 5 fps are 6 frames, which the three ranges below share out in pairs.
    const QStringList six = Trip.mid(0, 5) + ArgumentsOf({"1.2", "--fps", "5", "--quality", "low"});
    ASSERT_EQ(run(six + ArgumentsOf({"--frames", "one"})).exitCode, 0);
    // Parallel starts the program once for each range after ':::', putting it in the place of
    // '{}'. The runs may overlap and write into one folder, including its journey file. The halt
    // option stops the whole at the first failure, so its status tells of it.
    const ProgramRun split = run(
        QStringList{QStringLiteral("--will-cite"), QStringLiteral("--halt"), QStringLiteral("now,fail=1"), Program}
            + six + ArgumentsOf({"--frames", "split", "--range", "{}", ":::", "0-1", "2-3", "4-5"}),
        parallel);
    ASSERT_EQ(split.exitCode, 0) << split.err.toStdString();
    EXPECT_EQ(filesIn(QStringLiteral("one")).size(), 6 + 1); // and the journey's file
    // Equal lists also mean that no run left a temporary file of its own in the shared folder.
    EXPECT_EQ(filesIn(QStringLiteral("split")), filesIn(QStringLiteral("one")));
    for (const QString& frame : filesIn(QStringLiteral("one"))) {
        EXPECT_EQ(contents(path(QStringLiteral("split/") + frame)), contents(path(QStringLiteral("one/") + frame)))
            << frame.toStdString();
    }
}

TEST_F(JourneyRenderTest, FromFramesJoinsTheFramesIntoAVideo)
{
    ASSERT_EQ(run(Trip + ArgumentsOf({"--frames", "frames"})).exitCode, 0);
    // An animated PNG loses nothing, so the joined frames can be compared with their sources pixel
    // for pixel.
    const ProgramRun joined = run(ArgumentsOf({"--from-frames", "frames", "--fps", "5", "--video", "trip.apng"}));
    ASSERT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    const DecodedVideo decoded = DecodeVideo(path(QStringLiteral("trip.apng")));
    ASSERT_EQ(int(decoded.frames.size()), TripFrames);
    for (int frame = 0; frame < TripFrames; ++frame) {
        const QImage still
            = QImage(path(QStringLiteral("frames/frame-0000%1.png").arg(frame))).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(PixelsUnlike(decoded.frames[std::size_t(frame)], still).empty()) << "frame " << frame;
    }

    // A frame missing in the middle would shorten the video without a word.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("frames/frame-00001.png"))));
    expectFailure(run(ArgumentsOf({"--from-frames", "frames", "--video", "gap.mp4"})), "frame-00001.png", false);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("gap.mp4"))));
}

namespace {
// The trip with one option's value changed, or the option added.
QStringList TripWith(const char* option, const char* value)
{
    // A copy, as the other tests share Trip itself.
    QStringList arguments = Trip;
    // Finds the first place only. For an option given twice, such as --through, that would change
    // the first keyframe, so a case that changes the second writes out its whole list.
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at >= 0) {
        arguments[at + 1] = QLatin1String(value);
    } else {
        arguments << QLatin1String(option) << QLatin1String(value);
    }
    return arguments;
}

void CopyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite, so whatever has the name goes first. The fatal check below
    // leaves this function only; the caller goes on.
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " to " << to.toStdString();
}
}

// A folder of frames is one journey's: a run of another journey into it, or a frame of another among its frames,
// is refused with the difference named, and the folder stays as it was.
TEST_F(JourneyRenderTest, AFramesFolderKeepsToItsJourney)
{
    ASSERT_EQ(run(Trip + ArgumentsOf({"--frames", "mine"})).exitCode, 0);
    // The same trip at another quality: a source of frames with the right numbers and the same c
    // that still belong to another journey.
    ASSERT_EQ(run(TripWith("--quality", "high") + ArgumentsOf({"--frames", "high"})).exitCode, 0);
    // A frame missing: a run that is let in draws it again.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("mine/frame-00001.png"))));
    // Frame 2 with its pixels unchanged and its description emptied, to stand for a frame that
    // does not tell which journey it is from.
    QImage textless(path(QStringLiteral("mine/frame-00002.png")));
    textless.setText(QStringLiteral("Description"), QString());
    QFile held(path(QStringLiteral("held.json")));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    // Trip's values again, with a pause of 0.2 seconds at the first keyframe as the one
    // difference, so the error has to name the hold.
    held.write(R"({"keyframes": [{"cx": -0.641, "cy": 0.347, "hold": 0.2}, {"cx": -0.2, "cy": 0.7}],
                   "seconds": 0.6, "fps": 5, "quality": "low"})");
    held.close();

    struct Case {
        const char* name;
        // Gets the full path of the copy. A fatal check inside ends just this function, not the
        // test.
        std::function<void(const QString& folder)> change; // done to a copy of the folder before the run
        QStringList arguments;
        const char* named;
        bool startsAgain = true; // --force-new gets past what refused the run, as the advice tells
    };
    const auto same = [](const QString&) {};
    // The first cases leave the folder alone and change the run, so the difference is found in the
    // journey's file. The later ones go back to Trip and change the folder.
    const Case cases[] = {
        {"quality", same, TripWith("--quality", "high"),
         "another journey's frames (quality: low in the folder, high in this run)"},
        {"scale", same, Trip + ArgumentsOf({"--scale", "2"}), "(scale: 1 in the folder, 2 in this run)"},
        {"keyframe", same,
         ArgumentsOf({"--through", "-0.641,0.347", "--through", "-0.2,0.71", "--seconds", "0.6", "--fps", "5",
                      "--quality", "low"}),
         "(keyframe 2: -0.2, 0.7 in the folder, -0.2, 0.71 in this run)"},
        {"seconds", same, TripWith("--seconds", "0.8"), "(seconds: 0.6 in the folder, 0.8 in this run)"},
        {"loop", same, Trip + ArgumentsOf({"--loop"}), "(loop: no in the folder, yes in this run)"},
        {"hold", same, ArgumentsOf({"--journey", "held.json"}),
         "(hold of keyframe 1: 0 in the folder, 0.2 in this run)"},
        {"frame of another quality",
         [this](const QString& folder) {
             // Without the journey's file nothing speaks for the folder as a whole, so the stray
             // frame has to be recognised by the text it carries itself.
             ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/journey.iceberg.json")));
             CopyFile(path(QStringLiteral("high/frame-00002.png")), folder + QStringLiteral("/frame-00002.png"));
         },
         Trip, "frame-00002.png is another journey's frame (quality: high in frame-00002.png, low in this journey)"},
        {"frame of another c", [this](const QString& folder) {
             // A frame of this very journey under a wrong number: quality and scale fit, and only
             // its c tells that it is not frame 2.
             CopyFile(path(QStringLiteral("mine/frame-00000.png")), folder + QStringLiteral("/frame-00002.png"));
         },
         Trip, "frame-00002.png is another journey's frame (c: -0.641, 0.347 in frame-00002.png"},
        {"frame past the journey's end",
         [this](const QString& folder) {
             // The journey has frames 0 to 2. Number 7 must be refused although its picture is one
             // of the journey's own.
             CopyFile(path(QStringLiteral("mine/frame-00000.png")), folder + QStringLiteral("/frame-00007.png"));
             ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/journey.iceberg.json")));
         },
         Trip, "frame-00007.png is not a frame of this journey, which has 3"},
        {"frame of an older build",
         [&textless](const QString& folder) {
             ASSERT_TRUE(textless.save(folder + QStringLiteral("/frame-00002.png")));
         },
         Trip, "frame-00002.png carries no parameter text, as frames of an older build; --force-new starts it again"},
        {"journey file that does not read",
         [](const QString& folder) {
             QFile file(folder + QStringLiteral("/journey.iceberg.json"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // Well-formed JSON of the wrong kind: the file can be parsed but gives no journey to
             // compare with.
             file.write("{\"keyframes\": 3}");
         },
         Trip, "journey.iceberg.json: \"keyframes\" must be a list"},
        // Starting again writes the journey's file as a regular file only: the link must go first.
        {"journey file that is a dangling link",
         [](const QString& folder) {
             ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/journey.iceberg.json")));
             ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), folder + QStringLiteral("/journey.iceberg.json")));
         },
         Trip, "--frames 'copy': journey.iceberg.json: cannot write: not a regular file", false},
        {"journey file that is a link to another journey's",
         [this](const QString& folder) {
             ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/journey.iceberg.json")));
             // The target exists and can be read, and still the error is about the link and not
             // about the other quality behind it.
             ASSERT_TRUE(QFile::link(path(QStringLiteral("high/journey.iceberg.json")),
                                     folder + QStringLiteral("/journey.iceberg.json")));
         },
         Trip, "--frames 'copy': journey.iceberg.json: cannot write: not a regular file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("copy"));
        // Each case starts from a new copy, since the run with --force-new may have rewritten the
        // last one.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        for (const QString& name : filesIn(QStringLiteral("mine"))) {
            CopyFile(path(QStringLiteral("mine/") + name), folder + QLatin1Char('/') + name);
        }
        c.change(folder);
        // Recorded after the change, so that only what the runs do counts as a difference.
        const FolderSnapshot before = SnapshotOf(folder);
        const ProgramRun refused = run(c.arguments + ArgumentsOf({"--frames", "copy"}));
        expectFailure(refused, c.named, false);
        // expectFailure has just allowed a single line, so the advice must be part of the reason.
        // It may appear only where it would help.
        EXPECT_EQ(refused.err.contains(QLatin1String("--force-new")), c.startsAgain) << refused.err.toStdString();
        EXPECT_EQ(Described(SnapshotOf(folder)), Described(before));
        // The same line with --force-new added. It must succeed where the advice was given;
        // elsewhere it must repeat the error to the letter and leave the folder alone.
        const ProgramRun again = run(c.arguments + ArgumentsOf({"--frames", "copy", "--force-new"}));
        if (c.startsAgain) {
            EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        } else {
            EXPECT_EQ(again.err.toStdString(), refused.err.toStdString());
            EXPECT_EQ(Described(SnapshotOf(folder)), Described(before));
        }
    }

    // The same journey goes on, and --force-new starts another one in the folder.
    const ProgramRun resumed = run(Trip + ArgumentsOf({"--frames", "mine"}));
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    // Three frames and the journey's file: frame 1, removed at the start, has been drawn again.
    EXPECT_EQ(filesIn(QStringLiteral("mine")).size(), 4);
    const ProgramRun anew = run(TripWith("--quality", "high") + ArgumentsOf({"--frames", "mine", "--force-new"}));
    ASSERT_EQ(anew.exitCode, 0) << anew.err.toStdString();
    EXPECT_EQ(filesIn(QStringLiteral("mine")), filesIn(QStringLiteral("high")));
    // Equal bytes show that no low-quality frame was kept, although their names are the same in
    // both journeys.
    for (const QString& name : filesIn(QStringLiteral("high"))) {
        EXPECT_EQ(contents(path(QStringLiteral("mine/") + name)), contents(path(QStringLiteral("high/") + name)))
            << name.toStdString();
    }

    // Starting again takes nothing away from a run that is then refused for its memory.
#ifndef ICEBERG_SANITIZED
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (!prlimit.isEmpty()) {
        const FolderSnapshot before = SnapshotOf(path(QStringLiteral("mine")));
        // The limit is 400,000,000 bytes of address space, too little for scale 16. By now the
        // folder holds the high-quality journey, so the run would have to replace it; the
        // snapshots show that it checks its memory before it takes anything away.
        const ProgramRun refused = run(QStringList{QStringLiteral("--as=400000000"), QStringLiteral("--"), Program}
                                           + Trip + ArgumentsOf({"--frames", "mine", "--force-new", "--scale", "16"}),
                                       prlimit);
        EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QLatin1String("not enough memory"))) << refused.err.toStdString();
        EXPECT_EQ(Described(SnapshotOf(path(QStringLiteral("mine")))), Described(before));
    }
#endif

    // Nor from one refused for a name of the folder that leads elsewhere, which starting again does not take away.
    struct Linked {
        const char* name;
        // The whole error after the program's name, compared to the end of the line, so advice to
        // use --force-new would fail the test.
        const char* told;
    };
    const Linked linked[] = {
        {"journey.iceberg.json", "--frames 'linked': journey.iceberg.json: cannot write: not a regular file"},
        {"frame-00001.png", "--frames 'linked': cannot write frame-00001.png: not a regular file"},
    };
    for (const Linked& c : linked) {
        SCOPED_TRACE(c.name);
        const QString frames = path(QStringLiteral("linked"));
        const QString outside = path(QStringLiteral("outside"));
        QDir(frames).removeRecursively();
        QDir(outside).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(frames));
        ASSERT_TRUE(QDir().mkdir(outside));
        for (const QString& name : filesIn(QStringLiteral("mine"))) {
            // One file goes to the other folder and the rest to the frames folder. Each is a good
            // file of a real run, so the link is the only thing to object to.
            CopyFile(path(QStringLiteral("mine/") + name),
                     (name == QLatin1String(c.name) ? outside : frames) + QLatin1Char('/') + name);
        }
        // The target of a link is relative to the folder the link is in, so the path leads from
        // 'linked' up and into 'outside'.
        ASSERT_TRUE(QFile::link(QStringLiteral("../outside/") + QLatin1String(c.name),
                                frames + QLatin1Char('/') + QLatin1String(c.name)));
        // Taken of the temporary folder itself and not of 'linked', so that the folder the link
        // leads to lies within it.
        const FolderSnapshot before = SnapshotOf(folder.path());
        const ProgramRun refused = run(Trip + ArgumentsOf({"--frames", "linked", "--force-new"}));
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.err.toStdString(), "iceberg-render: " + std::string(c.told) + '\n');
        EXPECT_EQ(Described(SnapshotOf(folder.path())), Described(before));
    }
}

// Frames are joined only when they are all one journey's: the first that is not is named, and no video is written.
TEST_F(JourneyRenderTest, FromFramesRefusesFramesOfAnotherJourney)
{
    ASSERT_EQ(run(Trip + ArgumentsOf({"--frames", "mine"})).exitCode, 0);
    ASSERT_EQ(run(TripWith("--quality", "high") + ArgumentsOf({"--frames", "high"})).exitCode, 0);
    // Just frame 1, at twice the scale, which is the one frame a case below needs.
    ASSERT_EQ(run(Trip + ArgumentsOf({"--frames", "twice", "--scale", "2", "--range", "1-1"})).exitCode, 0);
    // Frame 1 with its pixels kept and its description emptied.
    QImage textless(path(QStringLiteral("mine/frame-00001.png")));
    textless.setText(QStringLiteral("Description"), QString());

    struct Case {
        const char* name;
        std::function<void(const QString& folder)> change;
        const char* named;
    };
    // With the journey's file gone, the first frame becomes the measure for the others. The
    // expected errors show it: they end in 'frame-00000.png' where they would otherwise say 'this
    // journey'.
    const auto withoutJourney = [](const QString& folder) {
        ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/journey.iceberg.json")));
    };
    const Case cases[] = {
        {"another quality than the journey's",
         [this](const QString& folder) {
             CopyFile(path(QStringLiteral("high/frame-00001.png")), folder + QStringLiteral("/frame-00001.png"));
         },
         "frame-00001.png is another journey's frame (quality: high in frame-00001.png, low in this journey)"},
        {"another quality than the first frame's",
         [&](const QString& folder) {
             withoutJourney(folder);
             CopyFile(path(QStringLiteral("high/frame-00002.png")), folder + QStringLiteral("/frame-00002.png"));
         },
         "frame-00002.png is another journey's frame (quality: high in frame-00002.png, low in frame-00000.png)"},
        {"another scale than the first frame's",
         [&](const QString& folder) {
             withoutJourney(folder);
             CopyFile(path(QStringLiteral("twice/frame-00001.png")), folder + QStringLiteral("/frame-00001.png"));
         },
         "(scale: 2 in frame-00001.png, 1 in frame-00000.png)"},
        {"an older build's frame",
         [&](const QString& folder) {
             withoutJourney(folder);
             ASSERT_TRUE(textless.save(folder + QStringLiteral("/frame-00001.png")));
         },
         "frame-00001.png carries no parameter text"},
        {"the journey's last frame missing",
         [](const QString& folder) { ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/frame-00002.png"))); },
         "frame-00002.png is missing: the folder's journey has 3 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("copy"));
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        for (const QString& name : filesIn(QStringLiteral("mine"))) {
            CopyFile(path(QStringLiteral("mine/") + name), folder + QLatin1Char('/') + name);
        }
        c.change(folder);
        const FolderSnapshot before = SnapshotOf(folder);
        // Not a usage error: the arguments are good and the folder is at fault, so no advice
        // follows the reason.
        expectFailure(run(ArgumentsOf({"--from-frames", "copy", "--video", "joined.mp4"})), c.named, false);
        EXPECT_EQ(Described(SnapshotOf(folder)), Described(before));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("joined.mp4"))));
    }

    // Joined at the fps of the folder's journey, the video carries that journey, as one drawn at once does.
    const ProgramRun joined = run(ArgumentsOf({"--from-frames", "mine", "--video", "joined.webm"}));
    ASSERT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    const DecodedVideo decoded = DecodeVideo(path(QStringLiteral("joined.webm")));
    ASSERT_EQ(int(decoded.frames.size()), TripFrames);
    EXPECT_NEAR(decoded.seconds, 0.6, 0.02);
}
