/*
 * Carries out one parsed journey command: lists the frames' points, joins frames drawn before,
 * draws frames into a folder or draws a video. RunJourneyCommand has the line parsed first, so a
 * bad argument ends the run before run() starts. From there a single text carries the outcome:
 * empty for success, otherwise the reason with the option it belongs to, which EndOfRun turns into
 * the exit status.
 */
#include "render/JourneyCommand.h"

#include "journey/Journey.h"
#include "render/ArgumentText.h"
#include "render/JourneyOptions.h"
#include "render/ProgressBar.h"
#include "render/RunStatus.h"
#include "render/StopSignals.h"
#include "journey/JourneyExport.h"
#include "journey/JourneyFramesFolder.h"

#include <QCoreApplication>

#include <charconv>

namespace {
// Without a precision, to_chars writes the fewest digits that read back as the same double,
// whatever the locale; 32 characters are enough for any double.
QByteArray shortest(double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return QByteArray(text, error == std::errc() ? int(end - text) : 0);
}

QString listFrames(const JourneyOptions& options, QIODevice& out)
{
    // Points for the whole journey, indexed by frame number, so a frame has the same c whatever
    // --range selects.
    const std::vector<ParameterPoint> points = JourneyFramePoints(options.journey);
    QByteArray lines;
    for (int frame = options.firstFrame; frame <= options.lastFrame; ++frame) {
        const ParameterPoint c = points[std::size_t(frame)];
        lines += QByteArray::number(frame) + ' ' + shortest(c.Cx) + ' ' + shortest(c.Cy) + '\n';
    }
    // A short write counts as a failure too, not only the -1 of an error.
    if (out.write(lines) != lines.size()) {
        return QCoreApplication::translate("iceberg-render", "--list-frames: cannot write: %1").arg(out.errorString());
    }
    return QString();
}

// The reason on failure or stop, naming the option of what failed; empty once everything is written.
QString run(const JourneyOptions& options, QIODevice& out)
{
    if (options.output == JourneyOutput::ListFrames) {
        return listFrames(options, out);
    }
    // Lives only as long as run(): its destructor ends or wipes the bar's line before EndOfRun
    // gets the reason.
    ProgressBar bar(ProgramStandardError());
    const auto progress = [&bar](double done) { bar.show(done); };
    const std::atomic<bool>* stop = &StopRequested();
    if (options.fromFrames) {
        // What is wrong with the frames names the folder, before anything is written; what is wrong with
        // writing, the video.
        const FramesToJoin frames = FramesToJoinOf(options.framesFolder);
        if (!frames.problem.isEmpty()) {
            return QStringLiteral("--from-frames %1: %2").arg(QuotedName(options.framesFolder), frames.problem);
        }
        // Without --fps the join gets no rate and takes the one of the folder's journey.
        const JoinedFrames joined = JoinJourneyFrames(
            options.framesFolder, frames, options.fpsGiven ? std::optional(options.journey.fps) : std::nullopt,
            options.videoPath, options.videoFormat, stop, progress);
        return joined.reason.isEmpty()
            ? joined.reason
            : QStringLiteral("%1 %2: %3")
                  .arg(joined.framesFailed ? QStringLiteral("--from-frames") : QStringLiteral("--video"),
                       QuotedName(joined.framesFailed ? options.framesFolder : options.videoPath), joined.reason);
    }
    if (options.output == JourneyOutput::Frames) {
        bool folderRefused = false;
        const QString reason = ExportJourneyFrames(
            options.journey, options.framesFolder, options.firstFrame, options.lastFrame, stop, progress, nullptr,
            options.forceNew ? FramesFolderStart::Again : FramesFolderStart::Resume, &folderRefused);
        // Only a refused folder earns the hint at --force-new; other failures keep their plain
        // reason.
        if (folderRefused) {
            return QCoreApplication::translate("iceberg-render", "--frames %1: %2; --force-new starts it again")
                .arg(QuotedName(options.framesFolder), reason);
        }
        return reason.isEmpty() ? reason : QStringLiteral("--frames %1: %2").arg(QuotedName(options.framesFolder), reason);
    }
    const QString reason = ExportJourneyVideo(options.journey, options.videoPath, options.videoFormat, stop, progress);
    return reason.isEmpty() ? reason : QStringLiteral("--video %1: %2").arg(QuotedName(options.videoPath), reason);
}
}

int RunJourneyCommand(const RenderCommandLine& line, QIODevice& out, QTextStream& err)
{
    const ParsedJourneyOptions parsed = JourneyOptionsOf(line);
    if (!parsed.error.isEmpty()) {
        return TellArgumentMistake(err, parsed.error);
    }
    return EndOfRun(err, run(parsed.options, out));
}
