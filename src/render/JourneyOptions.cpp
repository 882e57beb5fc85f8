#include "render/JourneyOptions.h"

#include "render/ArgumentText.h"
#include "files/FileNames.h"
#include "files/ReplacingFile.h"
#include "journey/JourneyFile.h"
#include "program/WholeNumber.h"
#include "surface/Scale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>
#include <map>

namespace {
const QStringList JourneyOptionNames{
    QStringLiteral("--journey"), QStringLiteral("--through"),     QStringLiteral("--video"),
    QStringLiteral("--frames"),  QStringLiteral("--list-frames"), QStringLiteral("--from-frames"),
};
const QStringList ValueNames{
    QStringLiteral("--journey"),     QStringLiteral("--through"), QStringLiteral("--seconds"),
    QStringLiteral("--fps"),         QStringLiteral("--quality"), QStringLiteral("--scale"),
    QStringLiteral("--video"),       QStringLiteral("--frames"),  QStringLiteral("--range"),
    QStringLiteral("--from-frames"),
};
const QStringList FlagNames{QStringLiteral("--loop"), QStringLiteral("--list-frames")};

// Whether file, a resolved path, is one of the frames that a run reads from or writes to folder.
bool isFrameOf(const QByteArray& file, const QString& folder)
{
    static const QRegularExpression FrameName(QStringLiteral("^frame-\\d{5}\\.png$"));
    const qsizetype slash = file.lastIndexOf('/');
    if (!FrameName.match(QString::fromUtf8(file.mid(slash + 1))).hasMatch()) {
        return false;
    }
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
        if (options.output == JourneyOutput::Frames && isFrameOf(journey, options.framesFolder)) {
            return QCoreApplication::translate("iceberg-render", "--journey %1 is one of the frames of --frames %2")
                .arg(QuotedArgument(journeyPath), QuotedArgument(options.framesFolder));
        }
    }
    if (options.fromFrames && isFrameOf(video, options.framesFolder)) {
        return QCoreApplication::translate("iceberg-render", "--video %1 is one of the frames of --from-frames %2")
            .arg(QuotedArgument(options.videoPath), QuotedArgument(options.framesFolder));
    }
    return QString();
}
}

bool IsJourneyCommand(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (JourneyOptionNames.contains(argument.section(QLatin1Char('='), 0, 0))) {
            return true;
        }
    }
    return false;
}

ParsedJourneyOptions ParseJourneyOptions(const QStringList& arguments)
{
    ParsedJourneyOptions parsed;
    JourneyOptions& options = parsed.options;
    const auto fail = [&parsed](const QString& error) {
        parsed.error = error;
        return parsed;
    };

    std::map<QString, QStringList> values;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        const QString name
            = argument.startsWith(QLatin1String("--")) ? argument.section(QLatin1Char('='), 0, 0) : argument;
        if (FlagNames.contains(name)) {
            if (name != argument) {
                return fail(QCoreApplication::translate("iceberg-render", "%1 takes no value").arg(name));
            }
            values[name].append(QString());
        } else if (ValueNames.contains(name)) {
            if (name != argument) {
                values[name].append(argument.mid(name.size() + 1));
            } else if (index + 1 < arguments.size() && !arguments[index + 1].startsWith(QLatin1String("--"))) {
                values[name].append(arguments[++index]);
            } else {
                return fail(QCoreApplication::translate("iceberg-render", "%1 needs a value").arg(name));
            }
        } else if (name == QLatin1String("--preset") || name == QLatin1String("--cx") || name == QLatin1String("--cy")
                   || name == QLatin1String("--scene") || name == QLatin1String("--preview")) {
            return fail(
                QCoreApplication::translate("iceberg-render", "%1 cannot be combined with a journey").arg(name));
        } else if (argument.startsWith(QLatin1Char('-'))) {
            return fail(QCoreApplication::translate("iceberg-render", "unknown option %1").arg(QuotedArgument(name)));
        } else {
            return fail(
                QCoreApplication::translate("iceberg-render", "unexpected argument %1").arg(QuotedArgument(argument)));
        }
    }
    for (const auto& [name, given] : values) {
        if (given.size() > 1 && name != QLatin1String("--through")) {
            return fail(QCoreApplication::translate("iceberg-render", "%1 given more than once").arg(name));
        }
    }
    const auto given = [&values](const char* name) { return values.contains(QLatin1String(name)); };
    const auto value = [&values](const char* name) { return values.at(QLatin1String(name)).constFirst(); };

    const int outputs = int(given("--video") && !given("--from-frames")) + int(given("--frames"))
        + int(given("--list-frames")) + int(given("--from-frames"));
    if (outputs != 1) {
        return fail(outputs == 0
                        ? QCoreApplication::translate("iceberg-render",
                                                      "a journey needs one output: --video, --frames or --list-frames")
                        : QCoreApplication::translate(
                            "iceberg-render", "--video, --frames, --list-frames and --from-frames exclude each other"));
    }
    options.fromFrames = given("--from-frames");
    if (options.fromFrames) {
        if (!given("--video")) {
            return fail(QCoreApplication::translate("iceberg-render", "--from-frames needs --video"));
        }
        for (const char* name : {"--through", "--seconds", "--loop", "--quality", "--scale", "--range"}) {
            if (given(name)) {
                return fail(QCoreApplication::translate("iceberg-render", "%1 cannot be combined with --from-frames")
                                .arg(QLatin1String(name)));
            }
        }
        options.framesFolder = value("--from-frames");
        if (options.framesFolder.isEmpty()) {
            return fail(QCoreApplication::translate("iceberg-render", "--from-frames: empty folder name"));
        }
    }
    if (given("--video")) {
        options.output = JourneyOutput::Video;
        options.videoPath = value("--video");
        const std::optional<VideoFormat> format = VideoFormatFor(options.videoPath);
        if (options.videoPath.isEmpty() || !format) {
            return fail(
                QCoreApplication::translate("iceberg-render", "--video %1: no video format for this suffix (known: %2)")
                    .arg(QuotedArgument(options.videoPath), VideoSuffixes()));
        }
        options.videoFormat = *format;
    } else if (given("--frames")) {
        options.output = JourneyOutput::Frames;
        options.framesFolder = value("--frames");
        if (options.framesFolder.isEmpty()) {
            return fail(QCoreApplication::translate("iceberg-render", "--frames: empty folder name"));
        }
    } else {
        options.output = JourneyOutput::ListFrames;
    }

    // The journey: from its file or from the line, and the line's values over the file's.
    Journey& journey = options.journey;
    if (given("--journey") && given("--through")) {
        return fail(QCoreApplication::translate("iceberg-render", "--journey and --through exclude each other"));
    }
    if (given("--journey")) {
        const ParsedJourney read = ReadJourneyFile(value("--journey"));
        if (!read.error.isEmpty()) {
            return fail(QStringLiteral("--journey %1: %2").arg(QuotedArgument(value("--journey")), read.error));
        }
        journey = read.journey;
    } else if (given("--through")) {
        journey.keyframes.clear();
        for (const QString& point : values.at(QStringLiteral("--through"))) {
            const QStringList parts = point.split(QLatin1Char(','));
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
    if (given("--seconds")) {
        const std::optional<double> seconds = ReadRealArgument(value("--seconds"));
        if (!seconds || *seconds <= 0.0) {
            return fail(QCoreApplication::translate("iceberg-render", "--seconds %1: not a number above 0")
                            .arg(QuotedArgument(value("--seconds"))));
        }
        journey.seconds = *seconds;
    }
    if (given("--fps")) {
        const std::optional<std::uint64_t> fps = ReadWholeNumber(value("--fps"), MinJourneyFps, MaxJourneyFps);
        if (!fps) {
            return fail(
                WholeNumberArgumentRefusal(QStringLiteral("--fps"), value("--fps"), MinJourneyFps, MaxJourneyFps));
        }
        journey.fps = int(*fps);
    }
    if (given("--scale")) {
        const std::optional<std::uint64_t> scale = ReadWholeNumber(value("--scale"), MinScale, MaxScale);
        if (!scale) {
            return fail(WholeNumberArgumentRefusal(QStringLiteral("--scale"), value("--scale"), MinScale, MaxScale));
        }
        journey.scale = int(*scale);
    }
    if (given("--quality")) {
        const QString quality = value("--quality");
        if (quality != QLatin1String("high") && quality != QLatin1String("low")) {
            return fail(QCoreApplication::translate("iceberg-render", "--quality %1: must be high or low")
                            .arg(QuotedArgument(quality)));
        }
        journey.lowQuality = quality == QLatin1String("low");
    }
    if (given("--loop")) {
        journey.loop = true;
    }
    if (const QString problem = outputOverInput(options, given("--journey") ? value("--journey") : QString());
        !problem.isEmpty()) {
        return fail(problem);
    }
    if (options.fromFrames) {
        return parsed;
    }
    const QString problem = JourneyProblem(journey);
    if (!problem.isEmpty()) {
        return fail(given("--journey")
                        ? QStringLiteral("--journey %1: %2").arg(QuotedArgument(value("--journey")), problem)
                        : problem);
    }

    const int frames = JourneyFrameCount(journey);
    options.firstFrame = 0;
    options.lastFrame = frames - 1;
    if (given("--range")) {
        if (options.output == JourneyOutput::Video) {
            return fail(QCoreApplication::translate("iceberg-render",
                                                    "--range goes with --frames or --list-frames, not --video"));
        }
        const QStringList ends = value("--range").split(QLatin1Char('-'));
        const auto end = [&ends, frames](qsizetype index) {
            return ends.size() == 2 && frames > 0 ? ReadWholeNumber(ends[index], 0, std::uint64_t(frames - 1))
                                                  : std::nullopt;
        };
        const std::optional<std::uint64_t> first = end(0);
        const std::optional<std::uint64_t> last = end(1);
        if (!first || !last || *first > *last) {
            return fail(
                QCoreApplication::translate("iceberg-render",
                                            "--range %1: must be A-B with 0 <= A <= B <= %2, the journey's last frame")
                    .arg(QuotedArgument(value("--range")))
                    .arg(frames - 1));
        }
        options.firstFrame = int(*first);
        options.lastFrame = int(*last);
    }
    return parsed;
}

QString JourneyUsage()
{
    return QCoreApplication::translate(
        "iceberg-render",
        "\n"
        "Journeys: c travels along a smooth path through keyframes at constant speed, one scene a frame.\n"
        "  --journey=FILE      the journey file (JSON: keyframes, seconds, fps, quality, scale, loop)\n"
        "  --through=CX,CY     a keyframe, given twice or more instead of --journey\n"
        "  --seconds=S         the journey's length (default 10)\n"
        "  --fps=N             frames a second, 1 to 120 (default 30)\n"
        "  --loop              the path closes: the frame after the last would be the first\n"
        "  --quality, --scale  as for a still; frame N equals the still of its c\n"
        "and one output:\n"
        "  --video=FILE        .mp4 (H.264), .webm (VP9), .gif, .apng or .png (animated PNG), .webp\n"
        "  --frames=DIR        DIR/frame-00000.png ...; frames already there are kept, so a stopped run\n"
        "                      goes on where it stopped\n"
        "  --range=A-B         with --frames or --list-frames: frames A to B only, both included\n"
        "  --list-frames       one line a frame, 'N CX CY', and nothing drawn\n"
        "  --from-frames=DIR   with --video (and --fps): joins DIR's frames, drawn before, into a video\n");
}
