/*
 * Names the numbered pictures of a frames folder, finds them again and decides whether they belong
 * to one journey. Two questions are answered: whether a run may write a given journey into the
 * folder, and whether the frames there can be joined into a video. Both look at the folder's
 * journey file first and then compare the recipe carried by the frame files with the one expected,
 * without drawing anything. Comparisons stop at the first difference, which is put into words for
 * the user; an empty text means that nothing is wrong.
 */
#include "journey/JourneyFramesFolder.h"

#include "files/FileNames.h"
#include "files/PictureMetadata.h"
#include "fractal/ParameterText.h"
#include "journey/JourneyFile.h"
#include "recipe/PictureRecipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {
// The fewest digits that read back to the same value, so two numbers reported as different do not
// look alike in the message: 0.1 gives "0.1".
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString cText(double cx, double cy)
{
    return QStringLiteral("%1, %2").arg(number(cx), number(cy));
}

// What differs between two things named there and here, as "quality: high in the folder, low in this run".
struct Difference {
    // An empty what stands for no difference, as in the {} that the comparisons end with.
    QString what;
    QString there;
    QString here;

    bool found() const { return !what.isEmpty(); }
    QString text(const QString& thereName, const QString& hereName) const
    {
        // The five texts go in with one arg call, so a percent sign inside one of them is not
        // taken for a place to fill.
        return QCoreApplication::translate("JourneyExport", "%1: %2 in %3, %4 in %5")
            .arg(what, there, thereName, here, hereName);
    }
};

QString yesNo(bool value)
{
    return value ? QCoreApplication::translate("JourneyExport", "yes")
                 : QCoreApplication::translate("JourneyExport", "no");
}

// Finds the first field in which the journeys differ. Numbers are compared exactly, which works
// for a journey read back from its file because JourneyJson writes numbers that read back to the
// same value. A field added to Journey needs its own comparison here, or folders that differ in
// nothing else pass as the same journey.
Difference journeyDifference(const Journey& there, const Journey& here)
{
    // Comes first because the loops below index both lists by the size of one.
    if (there.keyframes.size() != here.keyframes.size()) {
        return {QCoreApplication::translate("JourneyExport", "keyframes"), QString::number(there.keyframes.size()),
                QString::number(here.keyframes.size())};
    }
    for (std::size_t index = 0; index < there.keyframes.size(); ++index) {
        const Keyframe& a = there.keyframes[index];
        const Keyframe& b = here.keyframes[index];
        if (a.Cx != b.Cx || a.Cy != b.Cy) {
            return {QCoreApplication::translate("JourneyExport", "keyframe %1").arg(index + 1), cText(a.Cx, a.Cy),
                    cText(b.Cx, b.Cy)};
        }
    }
    // A second pass, so that a keyframe in another place is named before a pause of another
    // length, whichever comes earlier in the list.
    for (std::size_t index = 0; index < there.keyframes.size(); ++index) {
        const double a = there.keyframes[index].hold, b = here.keyframes[index].hold;
        if (a != b) {
            return {QCoreApplication::translate("JourneyExport", "hold of keyframe %1").arg(index + 1), number(a),
                    number(b)};
        }
    }
    if (there.seconds != here.seconds) {
        return {QCoreApplication::translate("JourneyExport", "seconds"), number(there.seconds), number(here.seconds)};
    }
    if (there.fps != here.fps) {
        return {QCoreApplication::translate("JourneyExport", "fps"), QString::number(there.fps),
                QString::number(here.fps)};
    }
    if (there.loop != here.loop) {
        return {QCoreApplication::translate("JourneyExport", "loop"), yesNo(there.loop), yesNo(here.loop)};
    }
    if (there.quality != here.quality) {
        return {QCoreApplication::translate("JourneyExport", "quality"), WriteQualityText(there.quality),
                WriteQualityText(here.quality)};
    }
    if (there.scale != here.scale) {
        return {QCoreApplication::translate("JourneyExport", "scale"), QString::number(there.scale),
                QString::number(here.scale)};
    }
    return {};
}

// The recipe's c is only compared when both are of one journey's frame of one number.
Difference recipeDifference(const SceneRecipe& there, const SceneRecipe& here, bool withC)
{
    // Without withC, frames of different numbers can be compared, whose c may differ within one
    // journey.
    if (withC && (there.Cx != here.Cx || there.Cy != here.Cy)) {
        return {QStringLiteral("c"), cText(there.Cx, there.Cy), cText(here.Cx, here.Cy)};
    }
    if (there.Quality != here.Quality) {
        return {QCoreApplication::translate("JourneyExport", "quality"), WriteQualityText(there.Quality),
                WriteQualityText(here.Quality)};
    }
    if (there.Scale != here.Scale) {
        return {QCoreApplication::translate("JourneyExport", "scale"), QString::number(there.Scale),
                QString::number(here.Scale)};
    }
    return {};
}

// The recipe that the frame's file carries, or why there is none.
std::optional<SceneRecipe> frameRecipe(const QDir& folder, int frame, QString& problem)
{
    const QString name = JourneyFrameName(frame);
    const PictureDescription description = ReadPictureDescription(folder.filePath(name));
    // Tested before the problem text alone, since a failed read is worded with that text too: a
    // failure means the file could not be read, a problem without one that its content is no
    // picture.
    if (description.failure.failed()) {
        problem = QCoreApplication::translate("JourneyExport", "cannot read %1: %2").arg(name, description.problem);
        return std::nullopt;
    }
    if (!description.problem.isEmpty()) {
        problem = QCoreApplication::translate("JourneyExport", "%1 does not read as a picture: %2")
                      .arg(name, description.problem);
        return std::nullopt;
    }
    // No recipe leaves this function without a problem being set. framesProblem hands that text on
    // as its answer, where an empty one would mean that the frames are good.
    std::optional<SceneRecipe> recipe = ReadSceneRecipe(description.text);
    if (!recipe) {
        problem
            = QCoreApplication::translate("JourneyExport", "%1 carries no parameter text, as frames of an older build")
                  .arg(name);
    }
    return recipe;
}

// Why a frame of the folder is not the journey's frame of its number, empty when every one is. Names that are
// not regular files are passed over when the run's writer refuses them in its own words.
QString framesProblem(const Journey& journey, const QDir& folder, const std::vector<int>& frames, bool regularOnly)
{
    // Spares working out the journey's points for a folder without frames.
    if (frames.empty()) {
        return QString();
    }
    const int count = JourneyFrameCount(journey);
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    for (int frame : frames) {
        if (regularOnly && !IsRegularFile(folder.filePath(JourneyFrameName(frame)))) {
            continue;
        }
        // Numbers start at 0, so a journey of 300 frames ends with frame-00299.png and frame 300
        // is refused. The test must stay before the lookup in points below, which takes the number
        // as its index.
        if (frame >= count) {
            return QCoreApplication::translate("JourneyExport", "%1 is not a frame of this journey, which has %2")
                .arg(JourneyFrameName(frame))
                .arg(count);
        }
        QString problem;
        const std::optional<SceneRecipe> recipe = frameRecipe(folder, frame, problem);
        if (!recipe) {
            return problem;
        }
        // What this journey would label the frame with, made from the frame's own point. The
        // comparison covers c, quality and scale, not the pixels.
        const SceneRecipe expected
            = PictureLabel(JourneyFrameParameters(journey, points[std::size_t(frame)]), journey.scale);
        if (const Difference difference = recipeDifference(*recipe, expected, true); difference.found()) {
            return QCoreApplication::translate("JourneyExport", "%1 is another journey's frame (%2)")
                .arg(JourneyFrameName(frame),
                     difference.text(JourneyFrameName(frame),
                                     QCoreApplication::translate("JourneyExport", "this journey")));
        }
    }
    return QString();
}

// The folder's journey file, nothing when it has none; problem says why one that is there does not read.
std::optional<Journey> folderJourney(const QDir& folder, QString& problem)
{
    // Nothing is returned both for a folder without a journey file, with problem left as it was,
    // and for a file that does not read, with problem set. Callers therefore look at problem
    // before the result.
    const QString path = folder.filePath(FramesJourneyName());
    if (!NameExists(path)) {
        return std::nullopt;
    }
    const ParsedJourney read = ReadJourneyFile(path);
    if (!read.error.isEmpty()) {
        problem = QStringLiteral("%1: %2").arg(FramesJourneyName(), read.error);
        return std::nullopt;
    }
    return read.journey;
}
}

QString JourneyFrameName(int frame)
{
    // Pads to five digits: 7 gives frame-00007.png. JourneyFrameNumber reads the name back for
    // numbers from 0 to 99999.
    return QStringLiteral("frame-%1.png").arg(frame, 5, 10, QLatin1Char('0'));
}

std::optional<int> JourneyFrameNumber(const QString& name)
{
    // Exactly five digits and lower case: frame-7.png and Frame-00007.PNG are not frames. Five
    // digits always fit an int.
    static const QRegularExpression FrameName(QStringLiteral("^frame-(\\d{5})\\.png$"));
    const QRegularExpressionMatch match = FrameName.match(name);
    return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
}

std::vector<int> JourneyFramesIn(const QString& folderPath)
{
    const QDir folder(folderPath);
    std::vector<int> frames;
    // By the bytes of the folder's name, which QDir would not find when they are not UTF-8.
    for (const QString& name : FolderNames(folder.path())) {
        // A folder that bears a frame's name is passed over, other kinds of entries are not. The
        // numbers keep the order in which FolderNames gives the names, and FramesToJoinOf needs
        // that to be ascending.
        if (const std::optional<int> frame = JourneyFrameNumber(name); frame && !IsFolder(folder.filePath(name))) {
            frames.push_back(*frame);
        }
    }
    return frames;
}

QString FramesJourneyName()
{
    return QStringLiteral("journey.iceberg.json");
}

QString FramesFolderProblem(const Journey& journey, const QString& folderPath)
{
    const QDir folder(folderPath);
    // Nothing there yet is no obstacle, as the export makes the folder.
    if (!IsFolder(folderPath)) {
        return QString();
    }
    QString problem;
    const std::optional<Journey> recorded = folderJourney(folder, problem);
    if (!problem.isEmpty()) {
        return problem;
    }
    // A folder without a journey file is not refused for that: its frames are still checked one by
    // one below, so pictures of another journey are noticed there too.
    if (recorded) {
        if (const Difference difference = journeyDifference(*recorded, journey); difference.found()) {
            return QCoreApplication::translate("JourneyExport", "the folder holds another journey's frames (%1)")
                .arg(difference.text(QCoreApplication::translate("JourneyExport", "the folder"),
                                     QCoreApplication::translate("JourneyExport", "this run")));
        }
    }
    // Names that are not regular files are left out here, since the run's writer has its own
    // refusal for them.
    return framesProblem(journey, folder, JourneyFramesIn(folderPath), true);
}

QString ClearFramesFolder(const QString& folderPath)
{
    const QDir folder(folderPath);
    QStringList names;
    for (int frame : JourneyFramesIn(folderPath)) {
        names.append(JourneyFrameName(frame));
    }
    // Last in the list, so that when a frame cannot be removed the journey file is still there to
    // tell what the remaining frames belong to.
    names.append(FramesJourneyName());
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        // A link or a device with one of these names stays, and so does everything else in the
        // folder. A journey file that is not there fails the same test and is no error. The first
        // failed removal ends the work, with the files before it already gone.
        if (IsRegularFile(path) && ::unlink(FileNameBytes(path).constData()) != 0) {
            return QCoreApplication::translate("JourneyExport", "cannot remove %1: %2")
                .arg(name, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    return QString();
}

FramesToJoin FramesToJoinOf(const QString& folderPath)
{
    FramesToJoin join;
    const QDir folder(folderPath);
    if (!IsFolder(folderPath)) {
        join.problem = QCoreApplication::translate("JourneyExport", "no such folder");
        return join;
    }
    // Writes straight into join.problem, which is why that is tested next: an empty journey alone
    // may just mean that the folder has no journey file.
    join.journey = folderJourney(folder, join.problem);
    if (!join.problem.isEmpty()) {
        return join;
    }
    const std::vector<int> frames = JourneyFramesIn(folderPath);
    // A reference into the result, so the early returns below carry the count reached as well.
    int& count = join.count;
    // Counts the unbroken run from frame 0. With frames 0, 1, 2 and 4 it stops at 3, which is
    // below the 4 found, and the gap is told as frame-00003.png missing before frame-00004.png.
    while (count < int(frames.size()) && frames[std::size_t(count)] == count) {
        ++count;
    }
    // Covers both a folder without frames and one whose frames start later, say at 1, so it has to
    // come before the test for a gap.
    if (count == 0) {
        join.problem = QCoreApplication::translate("JourneyExport", "no %1 there").arg(JourneyFrameName(0));
        return join;
    }
    // A gap would silently shorten the video: every frame must follow the ones before.
    if (count < int(frames.size())) {
        join.problem = QCoreApplication::translate("JourneyExport", "%1 is missing before %2")
                           .arg(JourneyFrameName(count), JourneyFrameName(frames.back()));
        return join;
    }
    if (join.journey) {
        const int journeyFrames = JourneyFrameCount(*join.journey);
        // The frames are unbroken but end early, as after a stopped export: 120 frames of 300
        // report frame-00120.png as missing. Frames beyond the journey's end are refused by
        // framesProblem below.
        if (count < journeyFrames) {
            join.problem
                = QCoreApplication::translate("JourneyExport", "%1 is missing: the folder's journey has %2 frames")
                      .arg(JourneyFrameName(count))
                      .arg(journeyFrames);
            return join;
        }
        // With regularOnly false no name is passed over: what cannot be read as a frame of this
        // journey is a problem for the video.
        join.problem = framesProblem(*join.journey, folder, frames, false);
        return join;
    }
    // Without the journey, every frame is at least of the first frame's quality and scale.
    const std::optional<SceneRecipe> first = frameRecipe(folder, 0, join.problem);
    // When frame 0 has no recipe the loop does not run, and the problem that frameRecipe set is
    // returned. The others are compared with frame 0 rather than with their neighbour, and without
    // c, since the points of the journey are not known here.
    for (int frame = 1; first && frame < count; ++frame) {
        const std::optional<SceneRecipe> recipe = frameRecipe(folder, frame, join.problem);
        if (!recipe) {
            return join;
        }
        if (const Difference difference = recipeDifference(*recipe, *first, false); difference.found()) {
            join.problem
                = QCoreApplication::translate("JourneyExport", "%1 is another journey's frame (%2)")
                      .arg(JourneyFrameName(frame), difference.text(JourneyFrameName(frame), JourneyFrameName(0)));
            return join;
        }
    }
    return join;
}
