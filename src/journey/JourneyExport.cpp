#include "journey/JourneyExport.h"

#include "journey/JourneyFile.h"
#include "journey/JourneyFrames.h"
#include "recipe/PictureRecipe.h"
#include "surface/BasePictures.h"
#include "files/FileNames.h"
#include "files/PictureFile.h"
#include "files/ReplacingFile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace {
// A GIF's palette comes from this many frames spread over the journey.
constexpr int PaletteSampleCount = 5;

std::vector<int> spreadOver(int count, int samples)
{
    std::vector<int> frames;
    for (int index = 0; index < samples && index < count; ++index) {
        const int frame = count == 1 ? 0 : int(std::lround(double(index) * (count - 1) / (samples - 1)));
        if (frames.empty() || frames.back() != frame) {
            frames.push_back(frame);
        }
    }
    return frames;
}

bool stopped(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load();
}

QString stoppedReason()
{
    return FailureText(FileFailure::of(FileFailure::Cause::Stopped));
}

// The video's file, opened before anything is drawn.
std::unique_ptr<ReplacingFile> openedVideo(const QString& path, QString& reason)
{
    auto file = std::make_unique<ReplacingFile>(path);
    if (const FileFailure failure = file->open(); failure.failed()) {
        reason = QStringLiteral("cannot write: %1").arg(FailureText(failure));
        return nullptr;
    }
    return file;
}

bool isRegularFile(const QString& path)
{
    struct stat status;
    return ::lstat(FileNameBytes(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

void report(const std::function<void(double)>& progress, double done)
{
    if (progress) {
        progress(done);
    }
}
}

QString JourneyFrameName(int frame)
{
    return QStringLiteral("frame-%1.png").arg(frame, 5, 10, QLatin1Char('0'));
}

QString ExportJourneyFrames(const Journey& journey, const QString& folder, int first, int last,
                            const std::atomic<bool>* stop, const std::function<void(double)>& progress)
{
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        return QStringLiteral("cannot make the folder");
    }
    std::vector<int> frames;
    for (int frame = first; frame <= last; ++frame) {
        const QString path = QDir(folder).filePath(JourneyFrameName(frame));
        if (isRegularFile(path)) {
            continue;
        }
        if (const FileFailure refused = ReplacingFile::refusal(path, LinksAtName::Refused); refused.failed()) {
            return QStringLiteral("cannot write %1: %2").arg(JourneyFrameName(frame), FailureText(refused));
        }
        frames.push_back(frame);
    }
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    QString reason;
    std::size_t done = 0;
    const bool complete = DrawJourneyFrames(
        journey, points, frames, JourneyFramesInFlight(), stop, [&](int frame, const QImage& picture) {
            // A frame takes milliseconds to write: a stop lets it finish rather than cut it off inside the encoder,
            // and takes effect before the next.
            QImage labelled = picture;
            LabelPicture(labelled,
                         PictureLabel(JourneyFrameParameters(journey, points[std::size_t(frame)]), journey.scale));
            reason = FailureText(SavePictureFile(QDir(folder).filePath(JourneyFrameName(frame)), labelled, "png",
                                                 nullptr, LinksAtName::Refused));
            if (!reason.isEmpty()) {
                reason = QStringLiteral("cannot write %1: %2").arg(JourneyFrameName(frame), reason);
                return false;
            }
            report(progress, double(++done) / double(frames.size()));
            return true;
        });
    return complete || !reason.isEmpty() ? reason : stoppedReason();
}

QString ExportJourneyVideo(const Journey& journey, const QString& path, VideoFormat format,
                           const std::atomic<bool>* stop, const std::function<void(double)>& progress)
{
    QString reason;
    std::unique_ptr<ReplacingFile> file = openedVideo(path, reason);
    if (!file) {
        return reason;
    }
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    const int count = int(points.size());
    std::vector<QImage> samples;
    if (format == VideoFormat::Gif) {
        DrawJourneyFrames(journey, points, spreadOver(count, PaletteSampleCount), JourneyFramesInFlight(), stop,
                          [&samples](int, const QImage& picture) {
                              samples.push_back(picture);
                              return true;
                          });
        if (stopped(stop)) {
            return stoppedReason();
        }
    }
    OpenedVideoFile video
        = OpenVideoFile(std::move(file), format, QSize(SceneWidth * journey.scale, SceneHeight * journey.scale),
                        journey.fps, samples, JourneyJson(journey), stop);
    if (!video.file) {
        return video.error;
    }
    samples.clear();
    std::vector<int> frames(static_cast<std::size_t>(count));
    for (int frame = 0; frame < count; ++frame) {
        frames[std::size_t(frame)] = frame;
    }
    const bool complete = DrawJourneyFrames(journey, points, frames, JourneyFramesInFlight(), stop,
                                            [&](int frame, const QImage& picture) {
                                                reason = video.file->add(picture);
                                                report(progress, double(frame + 1) / double(count));
                                                return reason.isEmpty();
                                            });
    if (!reason.isEmpty() || !complete) {
        return reason.isEmpty() ? stoppedReason() : reason; // the video file, never finished, leaves nothing
    }
    return video.file->finish();
}

QString JoinJourneyFrames(const QString& folderPath, int fps, const QString& path, VideoFormat format,
                          const std::atomic<bool>* stop, const std::function<void(double)>& progress)
{
    const QDir folder(folderPath);
    if (!folder.exists()) {
        return QStringLiteral("no such folder");
    }
    int count = 0;
    while (count < MaxJourneyFrames && folder.exists(JourneyFrameName(count))) {
        ++count;
    }
    if (count == 0) {
        return QStringLiteral("no %1 there").arg(JourneyFrameName(0));
    }
    // A gap would silently shorten the video: every frame must follow the ones before.
    const QStringList named = folder.entryList({QStringLiteral("frame-?????.png")}, QDir::Files, QDir::Name);
    if (!named.isEmpty() && named.constLast() != JourneyFrameName(count - 1)) {
        return QStringLiteral("%1 is missing before %2").arg(JourneyFrameName(count), named.constLast());
    }
    const auto readFrame = [&](int frame, QImage& picture) {
        QString problem;
        picture = ReadPictureFile(folder.filePath(JourneyFrameName(frame)), "png", problem);
        return picture.isNull() ? QStringLiteral("cannot read %1: %2").arg(JourneyFrameName(frame), problem)
                                : QString();
    };
    QImage picture;
    QString reason = readFrame(0, picture);
    if (!reason.isEmpty()) {
        return reason;
    }
    const QSize size = picture.size();
    std::unique_ptr<ReplacingFile> file = openedVideo(path, reason);
    if (!file) {
        return reason;
    }
    std::vector<QImage> samples;
    if (format == VideoFormat::Gif) {
        for (int frame : spreadOver(count, PaletteSampleCount)) {
            QImage sample;
            reason = readFrame(frame, sample);
            if (!reason.isEmpty()) {
                return reason;
            }
            samples.push_back(std::move(sample));
        }
    }
    OpenedVideoFile video = OpenVideoFile(std::move(file), format, size, fps, samples, {}, stop);
    if (!video.file) {
        return video.error;
    }
    samples.clear();
    for (int frame = 0; frame < count; ++frame) {
        if (stopped(stop)) {
            return stoppedReason();
        }
        reason = frame == 0 ? QString() : readFrame(frame, picture);
        if (!reason.isEmpty()) {
            return reason;
        }
        if (picture.size() != size) {
            return QStringLiteral("%1 is not the size of %2").arg(JourneyFrameName(frame), JourneyFrameName(0));
        }
        reason = video.file->add(picture);
        if (!reason.isEmpty()) {
            return reason;
        }
        report(progress, double(frame + 1) / double(count));
    }
    return video.file->finish();
}
