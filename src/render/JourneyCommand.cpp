#include "render/JourneyCommand.h"

#include "fractal/JourneyFrames.h"
#include "render/JourneyOptions.h"
#include "render/ProgressBar.h"
#include "render/StopSignals.h"
#include "surface/BasePictures.h"
#include "surface/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <charconv>

namespace {
constexpr int BadUsage = 2;
// A GIF's palette comes from this many frames spread over the journey.
constexpr int PaletteSampleCount = 5;

std::vector<int> spreadOver(int count, int samples)
{
    std::vector<int> frames;
    for (int index = 0; index < samples && index < count; ++index) {
        const int frame
            = samples == 1 || count == 1 ? 0 : int(std::lround(double(index) * (count - 1) / (samples - 1)));
        if (frames.empty() || frames.back() != frame) {
            frames.push_back(frame);
        }
    }
    return frames;
}

QByteArray shortest(double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return QByteArray(text, error == std::errc() ? int(end - text) : 0);
}

class Run {
public:
    Run(const JourneyOptions& options, QIODevice& out)
        : options_(options)
        , out_(out)
    {
    }

    // The reason on failure, empty on success or when stopped.
    QString operator()()
    {
        if (options_.fromFrames) {
            return joinFrames();
        }
        points_ = JourneyFramePoints(options_.journey);
        switch (options_.output) {
        case JourneyOutput::ListFrames:
            return listFrames();
        case JourneyOutput::Frames:
            return drawFrames();
        case JourneyOutput::Video:
            break;
        }
        return drawVideo();
    }

private:
    QString listFrames()
    {
        QByteArray lines;
        for (int frame = options_.firstFrame; frame <= options_.lastFrame; ++frame) {
            const ParameterPoint c = points_[std::size_t(frame)];
            lines += QByteArray::number(frame) + ' ' + shortest(c.Cx) + ' ' + shortest(c.Cy) + '\n';
        }
        if (out_.write(lines) != lines.size()) {
            return QStringLiteral("--list-frames: cannot write: %1").arg(out_.errorString());
        }
        return QString();
    }

    QString drawFrames()
    {
        const QString folder = options_.framesFolder;
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
            return QStringLiteral("--frames '%1': cannot make the folder").arg(folder);
        }
        // A frame is written beside its place and renamed when complete, so one that is there is whole.
        std::vector<int> frames;
        for (int frame = options_.firstFrame; frame <= options_.lastFrame; ++frame) {
            if (!QFileInfo::exists(QDir(folder).filePath(JourneyFrameName(frame)))) {
                frames.push_back(frame);
            }
        }
        QString reason;
        std::size_t done = 0;
        ProgressBar bar(stderr);
        DrawJourneyFrames(options_.journey, points_, frames, JourneyFramesInFlight(), &StopRequested(),
                          [&](int frame, const QImage& picture) {
                              const QString path = QDir(folder).filePath(JourneyFrameName(frame));
                              // A frame takes milliseconds to write: a stop lets it finish rather than cut
                              // it off, and takes effect before the next.
                              reason = SavePictureFile(path, picture, "png");
                              if (!reason.isEmpty()) {
                                  reason = QStringLiteral("--frames '%1': cannot write %2: %3")
                                               .arg(folder, JourneyFrameName(frame), reason);
                                  return false;
                              }
                              bar.show(double(++done) / double(frames.size()));
                              return true;
                          });
        return reason;
    }

    QString drawVideo()
    {
        const int count = int(points_.size());
        std::vector<QImage> samples;
        if (options_.videoFormat == VideoFormat::Gif) {
            const std::vector<int> sampleFrames = spreadOver(count, PaletteSampleCount);
            DrawJourneyFrames(options_.journey, points_, sampleFrames, JourneyFramesInFlight(), &StopRequested(),
                              [&samples](int, const QImage& picture) {
                                  samples.push_back(picture);
                                  return true;
                              });
            if (StopRequested().load()) {
                return QString();
            }
        }
        const int scale = options_.journey.scale;
        OpenedVideoFile video
            = OpenVideoFile(options_.videoPath, options_.videoFormat, QSize(SceneWidth * scale, SceneHeight * scale),
                            options_.journey.fps, samples);
        if (!video.file) {
            return videoFailure(video.error);
        }
        samples.clear();
        std::vector<int> frames(static_cast<std::size_t>(count));
        for (int frame = 0; frame < count; ++frame) {
            frames[std::size_t(frame)] = frame;
        }
        QString reason;
        ProgressBar bar(stderr);
        const bool complete = DrawJourneyFrames(options_.journey, points_, frames, JourneyFramesInFlight(),
                                                &StopRequested(), [&](int frame, const QImage& picture) {
                                                    reason = video.file->add(picture);
                                                    bar.show(double(frame + 1) / double(count));
                                                    return reason.isEmpty();
                                                });
        if (!reason.isEmpty()) {
            return videoFailure(reason);
        }
        if (!complete) {
            return QString(); // stopped: the video file, never finished, leaves nothing
        }
        reason = video.file->finish();
        return reason.isEmpty() ? QString() : videoFailure(reason);
    }

    QString joinFrames()
    {
        const QDir folder(options_.framesFolder);
        if (!folder.exists()) {
            return QStringLiteral("--from-frames '%1': no such folder").arg(options_.framesFolder);
        }
        int count = 0;
        while (count < MaxJourneyFrames && folder.exists(JourneyFrameName(count))) {
            ++count;
        }
        if (count == 0) {
            return QStringLiteral("--from-frames '%1': no %2 there").arg(options_.framesFolder, JourneyFrameName(0));
        }
        // A gap would silently shorten the video: every frame-N.png must follow the ones before.
        const QStringList later = folder.entryList({QStringLiteral("frame-?????.png")}, QDir::Files, QDir::Name);
        if (!later.isEmpty() && later.constLast() != JourneyFrameName(count - 1)) {
            return QStringLiteral("--from-frames '%1': %2 is missing before %3")
                .arg(options_.framesFolder, JourneyFrameName(count), later.constLast());
        }
        const auto readFrame = [&](int frame, QImage& picture) {
            QImageReader reader(folder.filePath(JourneyFrameName(frame)), "png");
            picture = reader.read();
            if (picture.isNull()) {
                return QStringLiteral("--from-frames '%1': cannot read %2: %3")
                    .arg(options_.framesFolder, JourneyFrameName(frame), reader.errorString());
            }
            return QString();
        };
        QImage first;
        QString reason = readFrame(0, first);
        if (!reason.isEmpty()) {
            return reason;
        }
        std::vector<QImage> samples;
        if (options_.videoFormat == VideoFormat::Gif) {
            for (int frame : spreadOver(count, PaletteSampleCount)) {
                QImage sample;
                reason = readFrame(frame, sample);
                if (!reason.isEmpty()) {
                    return reason;
                }
                samples.push_back(std::move(sample));
            }
        }
        OpenedVideoFile video
            = OpenVideoFile(options_.videoPath, options_.videoFormat, first.size(), options_.journey.fps, samples);
        if (!video.file) {
            return videoFailure(video.error);
        }
        samples.clear();
        ProgressBar bar(stderr);
        for (int frame = 0; frame < count; ++frame) {
            if (StopRequested().load()) {
                return QString();
            }
            QImage picture;
            reason = frame == 0 ? QString() : readFrame(frame, picture);
            if (!reason.isEmpty()) {
                return reason;
            }
            reason = video.file->add(frame == 0 ? first : picture);
            if (frame == 0) {
                first = QImage();
            }
            if (!reason.isEmpty()) {
                return reason.startsWith(QLatin1String("a frame of"))
                    ? QStringLiteral("--from-frames '%1': %2 is not the size of %3")
                          .arg(options_.framesFolder, JourneyFrameName(frame), JourneyFrameName(0))
                    : videoFailure(reason);
            }
            bar.show(double(frame + 1) / double(count));
        }
        reason = video.file->finish();
        return reason.isEmpty() ? QString() : videoFailure(reason);
    }

    QString videoFailure(const QString& reason) const
    {
        return QStringLiteral("--video '%1': %2").arg(options_.videoPath, reason);
    }

    const JourneyOptions& options_;
    QIODevice& out_;
    std::vector<ParameterPoint> points_;
};
}

int RunJourneyCommand(const QStringList& arguments, QIODevice& out, QTextStream& err)
{
    const auto fail = [&err](const QString& reason) {
        err << "iceberg-render: " << reason << '\n' << "Try 'iceberg-render --help'.\n";
        err.flush();
        return BadUsage;
    };
    const ParsedJourneyOptions parsed = ParseJourneyOptions(arguments);
    if (!parsed.error.isEmpty()) {
        return fail(parsed.error);
    }
    const QString reason = Run(parsed.options, out)();
    if (StopRequested().load()) {
        return StoppedStatus();
    }
    if (!reason.isEmpty()) {
        return fail(reason);
    }
    return 0;
}
