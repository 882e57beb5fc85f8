#include "journey/JourneyExport.h"

#include "journey/JourneyFile.h"
#include "journey/JourneyFrames.h"
#include "recipe/PictureRecipe.h"
#include "surface/BasePictures.h"
#include "files/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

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
        if (!QFileInfo::exists(QDir(folder).filePath(JourneyFrameName(frame)))) {
            frames.push_back(frame);
        }
    }
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    QString reason;
    std::size_t done = 0;
    DrawJourneyFrames(journey, points, frames, JourneyFramesInFlight(), stop, [&](int frame, const QImage& picture) {
        // A frame takes milliseconds to write: a stop lets it finish rather than cut it off inside the encoder,
        // and takes effect before the next.
        QImage labelled = picture;
        LabelPicture(labelled,
                     PictureLabel(JourneyFrameParameters(journey, points[std::size_t(frame)]), journey.scale));
        reason = FailureText(SavePictureFile(QDir(folder).filePath(JourneyFrameName(frame)), labelled, "png"));
        if (!reason.isEmpty()) {
            reason = QStringLiteral("cannot write %1: %2").arg(JourneyFrameName(frame), reason);
            return false;
        }
        report(progress, double(++done) / double(frames.size()));
        return true;
    });
    return reason;
}

QString ExportJourneyVideo(const Journey& journey, const QString& path, VideoFormat format,
                           const std::atomic<bool>* stop, const std::function<void(double)>& progress)
{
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
            return QString();
        }
    }
    OpenedVideoFile video = OpenVideoFile(path, format, QSize(SceneWidth * journey.scale, SceneHeight * journey.scale),
                                          journey.fps, samples, JourneyJson(journey));
    if (!video.file) {
        return video.error;
    }
    samples.clear();
    std::vector<int> frames(static_cast<std::size_t>(count));
    for (int frame = 0; frame < count; ++frame) {
        frames[std::size_t(frame)] = frame;
    }
    QString reason;
    const bool complete = DrawJourneyFrames(journey, points, frames, JourneyFramesInFlight(), stop,
                                            [&](int frame, const QImage& picture) {
                                                reason = video.file->add(picture);
                                                report(progress, double(frame + 1) / double(count));
                                                return reason.isEmpty();
                                            });
    if (!reason.isEmpty() || !complete) {
        return reason; // the video file, never finished, leaves nothing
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
        QImageReader reader(folder.filePath(JourneyFrameName(frame)), "png");
        picture = reader.read();
        return picture.isNull()
            ? QStringLiteral("cannot read %1: %2").arg(JourneyFrameName(frame), reader.errorString())
            : QString();
    };
    QImage picture;
    QString reason = readFrame(0, picture);
    if (!reason.isEmpty()) {
        return reason;
    }
    const QSize size = picture.size();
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
    OpenedVideoFile video = OpenVideoFile(path, format, size, fps, samples);
    if (!video.file) {
        return video.error;
    }
    samples.clear();
    for (int frame = 0; frame < count; ++frame) {
        if (stopped(stop)) {
            return QString();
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
