/*
 * Turns a command line into checked JourneyOptions, or into one line naming the first mistake.
 * JourneyOptionsOf works in a fixed order: the one output and its path, then the journey from a
 * file or from points, then the line's own values over it, and last the checks that need the
 * finished journey. The helpers ahead of it compare resolved paths, so that a run does not write
 * over the file it reads from.
 */
#include "render/JourneyOptions.h"

#include "render/ArgumentText.h"
#include "render/RenderCommandLine.h"
#include "files/FileNames.h"
#include "files/ReplacingFile.h"
#include "journey/CarriedJourney.h"
#include "journey/JourneyExport.h"
#include "program/WholeNumber.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdlib>

namespace {
// Whether file, a resolved path, is one of the frames that a run reads from or writes to folder.
bool isFrameOf(const QByteArray& file, const QString& folder)
{
    // The path splits at its last slash: /a/b/frame-00003.png is the frame name frame-00003.png in
    // the folder /a/b. The name is tested first, so the folder is resolved only for a file that is
    // named like a frame.
    const qsizetype slash = file.lastIndexOf('/');
    if (!JourneyFrameNumber(FileNameFromBytes(file.mid(slash + 1)))) {
        return false;
    }
    // The file's path is already resolved, so the folder must be too, or a link to it would
    // compare as different. realpath gives null for a folder that does not exist yet, which cannot
    // hold the input; otherwise it allocates the text, and free takes either.
    char* resolved = ::realpath(FileNameBytes(folder).constData(), nullptr);
    const bool inside = resolved != nullptr && file.left(slash) == QByteArray(resolved);
    std::free(resolved);
    return inside;
}

// One line when an output of the run is one of its inputs, which it would lose; links followed.
QString outputOverInput(const JourneyOptions& options, const QString& journeyPath)
{
    const QByteArray video = options.videoPath.isEmpty() ? QByteArray() : ReplacingFile::resolvedPath(options.videoPath);
    if (!journeyPath.isEmpty()) {
        const QByteArray journey = ReplacingFile::resolvedPath(journeyPath);
        if (journey == video) {
            return QCoreApplication::translate("iceberg-render", "--journey and --video name the same file %1")
                .arg(QuotedArgument(journeyPath));
        }
        // A frame can be named as the journey's source, and drawing into its own folder could
        // replace it.
        if (options.output == JourneyOutput::Frames && isFrameOf(journey, options.framesFolder)) {
            return QCoreApplication::translate("iceberg-render", "--journey %1 is one of the frames of --frames %2")
                .arg(QuotedArgument(journeyPath), QuotedArgument(options.framesFolder));
        }
    }
    // An animated PNG shares its suffix with the frames, so --video=DIR/frame-00007.png passes the
    // format check and is caught only here.
    if (options.fromFrames && isFrameOf(video, options.framesFolder)) {
        return QCoreApplication::translate("iceberg-render", "--video %1 is one of the frames of --from-frames %2")
            .arg(QuotedArgument(options.videoPath), QuotedArgument(options.framesFolder));
    }
    return QString();
}
}

ParsedJourneyOptions ParseJourneyOptions(const QStringList& arguments)
{
    return JourneyOptionsOf(RenderCommandLine(arguments));
}

ParsedJourneyOptions JourneyOptionsOf(const RenderCommandLine& line)
{
    ParsedJourneyOptions parsed;
    JourneyOptions& options = parsed.options;
    // Returns a copy of parsed with the error set. The options keep whatever was filled in up to
    // then, so a caller must look at error before using them.
    const auto fail = [&parsed](const QString& error) {
        parsed.error = error;
        return parsed;
    };
    if (const QString mistake = line.mistake(OptionUse::Journey); !mistake.isEmpty()) {
        return fail(mistake);
    }

    // With --from-frames, --video names the target of the join and is not counted as an output of
    // its own: --from-frames with --video makes 1, --video with --frames makes 2 and is refused.
    const int outputs = int(line.given("video") && !line.given("from-frames")) + int(line.given("frames"))
        + int(line.given("list-frames")) + int(line.given("from-frames"));
    if (outputs != 1) {
        return fail(outputs == 0
                        ? QCoreApplication::translate("iceberg-render",
                                                      "a journey needs one output: --video, --frames or --list-frames")
                        : QCoreApplication::translate(
                            "iceberg-render", "--video, --frames, --list-frames and --from-frames exclude each other"));
    }
    options.fromFrames = line.given("from-frames");
    if (options.fromFrames) {
        if (!line.given("video")) {
            return fail(QCoreApplication::translate("iceberg-render", "--from-frames needs --video"));
        }
        // Frames already drawn fix the path, the quality and the scale, so these options could
        // change nothing. --fps is not in the list, as it still sets the speed of the joined
        // video.
        for (const char* name : {"through", "seconds", "loop", "quality", "scale", "range"}) {
            if (line.given(name)) {
                return fail(QCoreApplication::translate("iceberg-render", "%1 cannot be combined with --from-frames")
                                .arg(OptionName(name)));
            }
        }
        options.framesFolder = line.value("from-frames");
        if (options.framesFolder.isEmpty()) {
            return fail(QCoreApplication::translate("iceberg-render", "--from-frames: empty folder name"));
        }
    }
    if (line.given("video")) {
        options.output = JourneyOutput::Video;
        options.videoPath = line.value("video");
        const std::optional<VideoFormat> format = VideoFormatFor(options.videoPath);
        // The format is tested here because it is dereferenced below.
        if (options.videoPath.isEmpty() || !format) {
            return fail(
                QCoreApplication::translate("iceberg-render", "--video %1: no video format for this suffix (known: %2)")
                    .arg(QuotedArgument(options.videoPath), VideoSuffixes()));
        }
        options.videoFormat = *format;
    } else if (line.given("frames")) {
        options.output = JourneyOutput::Frames;
        options.framesFolder = line.value("frames");
        if (options.framesFolder.isEmpty()) {
            return fail(QCoreApplication::translate("iceberg-render", "--frames: empty folder name"));
        }
        // The folder's name is judged by its suffix, so that a video's name given to --frames by
        // mistake does not become a folder.
        const JourneyOutputName name = JourneyOutputOf(options.framesFolder);
        if (name.kind == JourneyOutputName::Kind::Video) {
            return fail(QCoreApplication::translate("iceberg-render", "--frames %1: the name of a video; --video writes one")
                            .arg(QuotedArgument(options.framesFolder)));
        }
        if (name.kind == JourneyOutputName::Kind::Refused) {
            return fail(QCoreApplication::translate("iceberg-render",
                                                    "--frames %1: %2 is no video format, and a new folder of frames "
                                                    "is named without a suffix")
                            .arg(QuotedArgument(options.framesFolder), QuotedName(name.suffix)));
        }
    } else {
        options.output = JourneyOutput::ListFrames;
    }
    if (line.given("force-new")) {
        if (options.output != JourneyOutput::Frames) {
            return fail(QCoreApplication::translate("iceberg-render", "--force-new goes with --frames"));
        }
        options.forceNew = true;
    }

    // The journey: from its file or from the line, and the line's values over the file's.
    Journey& journey = options.journey;
    if (line.given("journey") && line.given("through")) {
        return fail(QCoreApplication::translate("iceberg-render", "--journey and --through exclude each other"));
    }
    if (line.given("journey")) {
        const ParsedJourney read = ReadJourneyOrVideo(line.value("journey"));
        if (!read.error.isEmpty()) {
            return fail(QStringLiteral("--journey %1: %2").arg(QuotedArgument(line.value("journey")), read.error));
        }
        // Replaces the whole journey, so this must stay ahead of the options below: a file with 30
        // fps and --fps=60 on the line end up with 60.
        journey = read.journey;
    } else if (line.given("through")) {
        // Only the points on the line count, whatever keyframes a new Journey starts with.
        journey.keyframes.clear();
        for (const QString& point : line.values("through")) {
            const QStringList parts = point.split(QLatin1Char(','));
            // Exactly two parts are needed. A decimal comma is refused this way: 0,5,0,3 splits
            // into four parts. An empty part, as in ",0.3", is refused by ReadRealArgument.
            const std::optional<double> cx = parts.size() == 2 ? ReadRealArgument(parts[0]) : std::nullopt;
            const std::optional<double> cy = parts.size() == 2 ? ReadRealArgument(parts[1]) : std::nullopt;
            if (!cx || !cy) {
                return fail(
                    QCoreApplication::translate("iceberg-render", "--through %1: must be CX,CY, two finite numbers")
                        .arg(QuotedArgument(point)));
            }
            journey.keyframes.push_back({*cx, *cy});
        }
    } else if (!options.fromFrames) {
        return fail(QCoreApplication::translate("iceberg-render",
                                                "a journey needs --journey FILE or --through CX,CY (two or more)"));
    }
    if (line.given("seconds")) {
        const std::optional<double> seconds = ReadRealArgument(line.value("seconds"));
        // Infinities and NaN were already turned down by ReadRealArgument, so the sign is all that
        // is left to test.
        if (!seconds || *seconds <= 0.0) {
            return fail(QCoreApplication::translate("iceberg-render", "--seconds %1: not a number above 0")
                            .arg(QuotedArgument(line.value("seconds"))));
        }
        journey.seconds = *seconds;
    }
    if (line.given("fps")) {
        const std::optional<std::uint64_t> fps = ReadWholeNumber(line.value("fps"), MinJourneyFps, MaxJourneyFps);
        if (!fps) {
            return fail(
                WholeNumberArgumentRefusal(QStringLiteral("--fps"), line.value("fps"), MinJourneyFps, MaxJourneyFps));
        }
        journey.fps = int(*fps);
        // The number in journey.fps alone cannot tell a given rate from a default one; when
        // joining, this flag decides whether it overrides the rate of the folder's journey.
        options.fpsGiven = true;
    }
    if (const QString refused = ReadScaleOption(line, journey.scale); !refused.isEmpty()) {
        return fail(refused);
    }
    if (const QString refused = ReadQualityOption(line, journey.quality); !refused.isEmpty()) {
        return fail(refused);
    }
    // The option can only close the path: a journey file that loops stays a loop when --loop is
    // absent.
    if (line.given("loop")) {
        journey.loop = true;
    }
    // Needs the paths set above, and comes before the early return below so that a join is checked
    // as well.
    if (const QString problem = outputOverInput(options, line.given("journey") ? line.value("journey") : QString());
        !problem.isEmpty()) {
        return fail(problem);
    }
    // A join draws no scene, so the journey's own checks do not apply and the frame range stays
    // unused.
    if (options.fromFrames) {
        return parsed;
    }
    // Checked only now, so that the values judged are the final ones, with those of the line
    // already in place.
    const QString problem = JourneyProblem(journey);
    if (!problem.isEmpty()) {
        return fail(line.given("journey")
                        ? QStringLiteral("--journey %1: %2").arg(QuotedArgument(line.value("journey")), problem)
                        : problem);
    }

    // Without --range the whole journey is taken: 300 frames give 0 to 299.
    const int frames = JourneyFrameCount(journey);
    options.firstFrame = 0;
    options.lastFrame = frames - 1;
    if (line.given("range")) {
        if (options.output == JourneyOutput::Video) {
            return fail(QCoreApplication::translate("iceberg-render",
                                                    "--range goes with --frames or --list-frames, not --video"));
        }
        // A minus sign is a separator here too: "10-20" gives two ends, while "5" gives one and
        // "-5-10" three, both refused.
        const QStringList ends = line.value("range").split(QLatin1Char('-'));
        const auto end = [&ends, frames](qsizetype index) {
            // The size test keeps ends[index] within the list. The test of frames keeps frames - 1
            // from going below zero, which as an unsigned number would be a huge upper limit.
            return ends.size() == 2 && frames > 0 ? ReadWholeNumber(ends[index], 0, std::uint64_t(frames - 1))
                                                  : std::nullopt;
        };
        const std::optional<std::uint64_t> first = end(0);
        const std::optional<std::uint64_t> last = end(1);
        // Equal ends are fine: 7-7 is the single frame 7.
        if (!first || !last || *first > *last) {
            return fail(
                QCoreApplication::translate("iceberg-render",
                                            "--range %1: must be A-B with 0 <= A <= B <= %2, the journey's last frame")
                    .arg(QuotedArgument(line.value("range")))
                    .arg(frames - 1));
        }
        // Both ends are at most frames - 1, so they fit an int.
        options.firstFrame = int(*first);
        options.lastFrame = int(*last);
    }
    return parsed;
}

QString JourneyUsage()
{
    // The literals join into one source text, which is also the key of its translation: changing a
    // word or a space here leaves an existing translation unmatched until it is updated too.
    return QCoreApplication::translate(
        "iceberg-render",
        "\n"
        "Journeys: c travels along a smooth path through keyframes at constant speed, one scene a frame.\n"
        "  --journey=FILE      the journey file (JSON: keyframes with cx, cy and hold, seconds, fps,\n"
        "                      quality, scale, loop), or a journey's video, which carries its journey\n"
        "  --through=CX,CY     a keyframe, given twice or more instead of --journey\n"
        "  --seconds=S         the journey's length (default 10)\n"
        "  --fps=N             frames a second, 1 to 120 (default 30)\n"
        "  --loop              the path closes: the frame after the last would be the first\n"
        "  --quality, --scale  as for a still; frame N equals the still of its c\n"
        "and one output:\n"
        "  --video=FILE        .mp4 (H.264), .webm (VP9), .gif, .apng or .png (animated PNG), .webp\n"
        "  --frames=DIR        DIR/frame-00000.png ... and DIR/journey.iceberg.json; frames already there\n"
        "                      are kept, so a stopped run goes on where it stopped; a folder of another\n"
        "                      journey is refused\n"
        "  --force-new         with --frames: the folder's frames and journey go first, and all is drawn anew\n"
        "  --range=A-B         with --frames or --list-frames: frames A to B only, both included\n"
        "  --list-frames       one line a frame, 'N CX CY', and nothing drawn\n"
        "  --from-frames=DIR   with --video: joins DIR's frames, drawn before, into a video at the fps of\n"
        "                      DIR's journey, or --fps\n");
}
