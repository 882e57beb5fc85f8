#include "journey/JourneyExport.h"
#include "engine/TaskGroup.h"

#include "journey/JourneyFile.h"
#include "journey/JourneyFrames.h"
#include "journey/JourneyFramesFolder.h"
#include "recipe/PictureRecipe.h"
#include "surface/BasePictures.h"
#include "files/FileNames.h"
#include "files/PictureFile.h"
#include "files/ReplacingFile.h"
#include "fractal/ScenePictures.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <memory>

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
        reason = QCoreApplication::translate("JourneyExport", "cannot write: %1").arg(FailureText(failure));
        return nullptr;
    }
    return file;
}

void report(const std::function<void(double)>& progress, double done)
{
    if (progress) {
        progress(done);
    }
}

// Opens the video on file and hands it to addFrames, which gives it every frame, first says whether it is the
// first time; then finishes it. A video that failed while its encoder had threads of its own, which the system may
// not have given, is written once more from its start with an encoder of one thread, into a file of its own.
// colours are let go once the video is open.
QString writeVideo(std::unique_ptr<ReplacingFile> file, const QString& path, VideoFormat format, QSize size, int fps,
                   GifColours& colours, const QByteArray& description, const std::atomic<bool>* stop,
                   VideoEncoding tried, const std::function<QString(VideoFile& video, bool first)>& addFrames)
{
    for (bool first = true;; first = false) {
        OpenedVideoFile video = OpenVideoFile(std::move(file), format, size, fps, colours, description, stop, tried);
        if (!video.file) {
            return video.error;
        }
        colours = GifColours();
        QString reason = addFrames(*video.file, first);
        if (reason.isEmpty()) {
            reason = video.file->finish();
        }
        if (reason.isEmpty() || tried.threads == 1 || stopped(stop) || !video.file->failedWithThreads()) {
            return reason;
        }
        tried.threads = 1;
        video.file.reset();
        file = openedVideo(path, reason);
        if (!file) {
            return reason;
        }
    }
}

QSize frameSize(const Journey& journey)
{
    return QSize(SceneWidth * journey.scale, SceneHeight * journey.scale);
}

// The drawings of the frames at once take no more than this, however much memory the system would give: a frame at
// scale 16 is drawn alone.
constexpr qint64 FramesAtOnceMemory = qint64(1) << 30;

// A frame drawn for a video holds its picture and a little of the drawing's buffers, 4.2 to 4.4 bytes a pixel as
// measured at scales 8 to 16, the first alone and each other drawn beside it.
constexpr double FrameBytesPerPixel = 4.5;
constexpr double FrameBesideBytesPerPixel = 5;

qint64 framesDrawing(QSize size, int inFlight)
{
    const double pixels = double(size.width()) * size.height();
    return qint64(std::ceil(pixels * (FrameBytesPerPixel + (inFlight - 1) * FrameBesideBytesPerPixel)));
}

// What a video holds besides its writer with one frame drawn at a time: the workers' stacks and the libraries, and
// the frame's drawing.
qint64 videoBeside(QSize size)
{
    return PictureMemoryNeed(QSize()) + framesDrawing(size, 1);
}

// As many frames at once as the memory holds, down to one; nothing when not even one fits. A frame is the same
// picture however many are drawn beside it. A video draws no more at once than keep it within VideoMemoryLimit.
std::optional<int> framesInFlight(const Journey& journey, std::optional<VideoFormat> format, qint64& need)
{
    const QSize size = frameSize(journey);
    const qint64 drawing = PictureMemoryNeed(size) - PictureMemoryNeed(QSize());
    const int fitting = int(std::clamp<qint64>(FramesAtOnceMemory / std::max<qint64>(drawing, 1), 1, 64));
    for (int inFlight = std::min(JourneyFramesInFlight(), fitting); inFlight >= 1; --inFlight) {
        need = JourneyMemoryNeed(journey, inFlight, format);
        if ((!format || need <= VideoMemoryLimit) && MemoryAvailable(need)) {
            return inFlight;
        }
    }
    return std::nullopt;
}

QString shortOfMemory(const Journey& journey, qint64 need, qint64* memoryNeeded)
{
    if (memoryNeeded != nullptr) {
        *memoryNeeded = need;
    }
    return JourneyMemoryReason(journey, need);
}
}

qint64 JourneyMemoryNeed(const Journey& journey, int inFlight, std::optional<VideoFormat> format)
{
    const QSize size = frameSize(journey);
    if (format) {
        // The workers' stacks and the libraries, each frame drawn at once, and the writer, whose encoder is chosen
        // for one frame drawn at a time.
        return PictureMemoryNeed(QSize()) + framesDrawing(size, inFlight)
            + VideoWriterMemory(*format, size, videoBeside(size));
    }
    // Each frame drawn at once is a still's drawing, and they share the workers; the frame's file holds the frame,
    // a copy of it in its own layout and what it encoded.
    const qint64 frame = qint64(size.width()) * size.height() * 4;
    const qint64 drawing = PictureMemoryNeed(size) - PictureMemoryNeed(QSize());
    constexpr int WriterFrames = 4;
    return PictureMemoryNeed(size) + (inFlight - 1) * drawing + WriterFrames * frame;
}

int LargestVideoScale(const Journey& journey, VideoFormat format)
{
    Journey smaller = journey;
    while (smaller.scale > 1 && JourneyMemoryNeed(smaller, 1, format) > VideoMemoryLimit) {
        --smaller.scale;
    }
    return smaller.scale;
}

QString JourneyMemoryReason(const Journey& journey, qint64 bytes)
{
    const QSize size = frameSize(journey);
    return QCoreApplication::translate("JourneyExport",
                                       "not enough memory: the journey at scale %1, %2 x %3 pixels a frame, needs "
                                       "%4 MB, more than there is")
        .arg(journey.scale)
        .arg(size.width())
        .arg(size.height())
        .arg(MegabytesUp(bytes));
}

QString VideoMemoryReason(const Journey& journey, VideoFormat format)
{
    const QSize size = frameSize(journey);
    return QCoreApplication::translate("JourneyExport",
                                       "not enough memory: the journey at scale %1, %2 x %3 pixels a frame, needs "
                                       "%4 MB, more than the %5 MB that a video may take; --scale %6 fits")
        .arg(journey.scale)
        .arg(size.width())
        .arg(size.height())
        .arg(MegabytesUp(JourneyMemoryNeed(journey, 1, format)))
        .arg(MegabytesUp(VideoMemoryLimit))
        .arg(LargestVideoScale(journey, format));
}

JourneyOutputName JourneyOutputOf(const QString& name)
{
    JourneyOutputName output;
    // The last part of the name; the dots that begin a hidden name start no suffix.
    QString last = name.section(QLatin1Char('/'), -1);
    while (last.startsWith(QLatin1Char('.'))) {
        last.remove(0, 1);
    }
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    output.suffix = dot < 0 ? QString() : last.mid(dot + 1);
    if (IsFolder(name) || dot < 0) {
        output.kind = JourneyOutputName::Kind::Frames;
    } else if (const std::optional<VideoFormat> format = VideoFormatFor(name)) {
        output.kind = JourneyOutputName::Kind::Video;
        output.format = *format;
    }
    return output;
}

namespace {
QString framePath(const QString& folder, int frame)
{
    return folder + QLatin1Char('/') + JourneyFrameName(frame);
}

// Why a name the run writes is refused whether it resumes or starts again; empty when none is.
QString namesRefusal(const QString& folder, int first, int last)
{
    for (int frame = first; frame <= last; ++frame) {
        const QString path = framePath(folder, frame);
        if (IsRegularFile(path)) {
            continue;
        }
        if (const FileFailure refused = ReplacingFile::refusal(path, LinksAtName::Refused); refused.failed()) {
            return QCoreApplication::translate("JourneyExport", "cannot write %1: %2").arg(JourneyFrameName(frame), FailureText(refused));
        }
    }
    const QString journeyFile = QDir(folder).filePath(FramesJourneyName());
    if (!IsRegularFile(journeyFile)) {
        if (const FileFailure refused = ReplacingFile::refusal(journeyFile, LinksAtName::Refused); refused.failed()) {
            return QStringLiteral("%1: %2").arg(
                FramesJourneyName(), QCoreApplication::translate("Journey", "cannot write: %1").arg(FailureText(refused)));
        }
    }
    return QString();
}
}

QString ExportJourneyFrames(const Journey& journey, const QString& folder, int first, int last,
                            const std::atomic<bool>* stop, const std::function<void(double)>& progress,
                            qint64* memoryNeeded, FramesFolderStart start, bool* folderRefused)
{
    if (start == FramesFolderStart::Resume) {
        if (const QString problem = FramesFolderProblem(journey, folder); !problem.isEmpty()) {
            // Starting again would be refused as well, for a name such as a link where the journey's file is.
            if (const QString refused = namesRefusal(folder, first, last); !refused.isEmpty()) {
                return refused;
            }
            if (folderRefused != nullptr) {
                *folderRefused = true;
            }
            return problem;
        }
    }
    // Before the folder is made or emptied: a journey that cannot be drawn leaves nothing and takes nothing away.
    qint64 need = 0;
    const std::optional<int> inFlight = framesInFlight(journey, std::nullopt, need);
    if (!inFlight) {
        return shortOfMemory(journey, need, memoryNeeded);
    }
    if (const int error = MakeFolders(folder); error != 0) {
        return QCoreApplication::translate("JourneyExport", "cannot make the folder: %1").arg(FailureText(FileFailure::system(error)));
    }
    // Every name refused before the folder is emptied: a clearing takes regular files only, so that a name refused
    // now would be refused after it, with the folder's frames gone.
    if (const QString refused = namesRefusal(folder, first, last); !refused.isEmpty()) {
        return refused;
    }
    if (start == FramesFolderStart::Again) {
        if (const QString reason = ClearFramesFolder(folder); !reason.isEmpty()) {
            return reason;
        }
    }
    std::vector<int> frames;
    for (int frame = first; frame <= last; ++frame) {
        if (!IsRegularFile(framePath(folder, frame))) {
            frames.push_back(frame);
        }
    }
    // The folder's journey is written before its first frame, so that every frame there is told whose it is.
    if (const QString journeyFile = QDir(folder).filePath(FramesJourneyName()); !IsRegularFile(journeyFile)) {
        if (const QString reason = WriteJourneyFile(journeyFile, journey, LinksAtName::Refused); !reason.isEmpty()) {
            return QStringLiteral("%1: %2").arg(FramesJourneyName(), reason);
        }
    }
    // A folder the frames cannot be written to is told now, not after the first frame's drawing: the journey's
    // file, already there, did not try.
    if (!frames.empty()) {
        ReplacingFile first(framePath(folder, frames.front()), LinksAtName::Refused);
        if (const FileFailure failure = first.open(); failure.failed()) {
            return QCoreApplication::translate("JourneyExport", "cannot write %1: %2")
                .arg(JourneyFrameName(frames.front()), FailureText(failure));
        }
    }
    const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
    QString reason;
    bool outOfMemory = false;
    std::size_t done = 0;
    const TasksOnAllCores frameTasks(DrawingPriority::AnimationFrame);
    const bool complete = DrawJourneyFrames(
        journey, points, frames, *inFlight, stop,
        [&](int frame, const QImage& picture) {
            // A frame takes milliseconds to write: a stop lets it finish rather than cut it off inside the encoder,
            // and takes effect before the next.
            QImage labelled = picture;
            LabelPicture(labelled,
                         PictureLabel(JourneyFrameParameters(journey, points[std::size_t(frame)]), journey.scale));
            // The labels are set on a copy of the picture, which comes out empty when there was no room for it.
            if (labelled.isNull()) {
                outOfMemory = true;
                return false;
            }
            reason = FailureText(
                SavePictureFile(framePath(folder, frame), labelled, "png", nullptr, LinksAtName::Refused, &frameTasks));
            if (!reason.isEmpty()) {
                reason = QCoreApplication::translate("JourneyExport", "cannot write %1: %2").arg(JourneyFrameName(frame), reason);
                return false;
            }
            report(progress, double(++done) / double(frames.size()));
            return true;
        },
        &outOfMemory);
    if (outOfMemory && !stopped(stop)) {
        return shortOfMemory(journey, need, memoryNeeded);
    }
    return complete || !reason.isEmpty() ? reason : stoppedReason();
}

QString ExportJourneyVideo(const Journey& journey, const QString& path, VideoFormat format,
                           const std::atomic<bool>* stop, const std::function<void(double)>& progress,
                           qint64* memoryNeeded, const VideoEncoding& encoding)
{
    QString reason;
    std::unique_ptr<ReplacingFile> file = openedVideo(path, reason);
    if (!file) {
        return reason;
    }
    if (const qint64 need = JourneyMemoryNeed(journey, 1, format); need > VideoMemoryLimit) {
        if (memoryNeeded != nullptr) {
            *memoryNeeded = need;
        }
        return VideoMemoryReason(journey, format);
    }
    qint64 need = 0;
    const std::optional<int> inFlight = framesInFlight(journey, format, need);
    if (!inFlight) {
        return shortOfMemory(journey, need, memoryNeeded);
    }
    // The video file, never finished, leaves nothing; the writer's own allocations may run out too, on this
    // thread, and must not leave through the drawing of the frames.
    bool outOfMemory = false;
    try {
        const std::vector<ParameterPoint> points = JourneyFramePoints(journey);
        const int count = int(points.size());
        GifColours colours;
        if (format == VideoFormat::Gif) {
            DrawJourneyFrames(
                journey, points, spreadOver(count, PaletteSampleCount), *inFlight, stop,
                [&colours](int, const QImage& picture) {
                    colours.count(picture);
                    return true;
                },
                &outOfMemory);
            if (stopped(stop)) {
                return stoppedReason();
            }
            if (outOfMemory) {
                return shortOfMemory(journey, need, memoryNeeded);
            }
        }
        std::vector<int> frames(static_cast<std::size_t>(count));
        for (int frame = 0; frame < count; ++frame) {
            frames[std::size_t(frame)] = frame;
        }
        VideoEncoding encoded = encoding;
        encoded.beside = videoBeside(frameSize(journey));
        return writeVideo(std::move(file), path, format, frameSize(journey), journey.fps, colours, JourneyJson(journey),
                          stop, encoded, [&](VideoFile& video, bool) {
                              QString reason;
                              const bool complete = DrawJourneyFrames(
                                  journey, points, frames, *inFlight, stop,
                                  [&](int frame, const QImage& picture) {
                                      try {
                                          reason = video.add(picture);
                                      } catch (const std::bad_alloc&) {
                                          outOfMemory = true;
                                          return false;
                                      }
                                      report(progress, double(frame + 1) / double(count));
                                      return reason.isEmpty();
                                  },
                                  &outOfMemory);
                              if (outOfMemory && !stopped(stop)) {
                                  return shortOfMemory(journey, need, memoryNeeded);
                              }
                              return complete || !reason.isEmpty() ? reason : stoppedReason();
                          });
    } catch (const std::bad_alloc&) {
        return shortOfMemory(journey, need, memoryNeeded);
    }
}

JoinedFrames JoinJourneyFrames(const QString& folderPath, const FramesToJoin& frames, std::optional<int> fps,
                               const QString& path, VideoFormat format, const std::atomic<bool>* stop,
                               const std::function<void(double)>& progress)
{
    if (!frames.problem.isEmpty()) {
        return {frames.problem, true};
    }
    const int count = frames.count;
    const int videoFps = fps ? *fps : frames.journey ? frames.journey->fps : Journey().fps;
    // The video carries the folder's journey as a video drawn at once does, when the frames are all of it.
    const QByteArray description
        = frames.journey && videoFps == frames.journey->fps ? JourneyJson(*frames.journey) : QByteArray();
    bool framesFailed = false;
    const auto readFrame = [&](int frame, QImage& picture) {
        QString problem;
        picture = ReadPictureFile(framePath(folderPath, frame), "png", problem);
        framesFailed = picture.isNull();
        return picture.isNull() ? QCoreApplication::translate("JourneyExport", "cannot read %1: %2").arg(JourneyFrameName(frame), problem)
                                : QString();
    };
    QImage picture;
    QString reason = readFrame(0, picture);
    if (!reason.isEmpty()) {
        return {reason, true};
    }
    const QSize size = picture.size();
    std::unique_ptr<ReplacingFile> file = openedVideo(path, reason);
    if (!file) {
        return {reason, false};
    }
    GifColours colours;
    if (format == VideoFormat::Gif) {
        for (int frame : spreadOver(count, PaletteSampleCount)) {
            QImage sample;
            reason = readFrame(frame, sample);
            if (!reason.isEmpty()) {
                return {reason, true};
            }
            colours.count(sample);
        }
    }
    // Beside the writer, the workers' stacks and the libraries, and the frame read.
    VideoEncoding encoding;
    encoding.beside = PictureMemoryNeed(QSize()) + qint64(size.width()) * size.height() * 4;
    reason = writeVideo(std::move(file), path, format, size, videoFps, colours, description, stop, encoding,
                        [&](VideoFile& video, bool first) {
                            for (int frame = 0; frame < count; ++frame) {
                                if (stopped(stop)) {
                                    return stoppedReason();
                                }
                                // The first frame, read for the video's size, goes in as it was read.
                                if (frame > 0 || !first) {
                                    if (const QString problem = readFrame(frame, picture); !problem.isEmpty()) {
                                        return problem;
                                    }
                                }
                                if (picture.size() != size) {
                                    framesFailed = true;
                                    return QCoreApplication::translate("JourneyExport", "%1 is not the size of %2")
                                        .arg(JourneyFrameName(frame), JourneyFrameName(0));
                                }
                                if (const QString problem = video.add(picture); !problem.isEmpty()) {
                                    return problem;
                                }
                                report(progress, double(frame + 1) / double(count));
                            }
                            return QString();
                        });
    return {reason, framesFailed && !reason.isEmpty()};
}
