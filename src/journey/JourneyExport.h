#pragma once

#include "journey/Journey.h"
#include "journey/JourneyFramesFolder.h"
#include "video/VideoFile.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// A journey written out, as iceberg-render and the window's export both do it. progress gets the share done, 0
// to 1, on the calling thread. Each returns empty once everything is written, else the reason, "stopped" when
// stop ended it: a video that is not finished leaves no file and the old one in its place. Every file goes
// through ReplacingFile, and what cannot be written is told before anything is drawn.
// The memory for the frames drawn at once and for the writer is asked of the system before the first frame, as
// for a still; when it is not there, then or later, the reason says how much the journey needs
// (JourneyMemoryReason) and memoryNeeded, when given, gets it in bytes. A video that would take more than
// VideoMemoryLimit is refused so too, before anything is drawn (VideoMemoryReason).

// The whole journey into one video file in the format.
QString ExportJourneyVideo(const Journey& journey, const QString& path, VideoFormat format,
                           const std::atomic<bool>* stop, const std::function<void(double)>& progress = {},
                           qint64* memoryNeeded = nullptr, const VideoEncoding& encoding = {});

// Frames first to last as folder/frame-00000.png ...; the folder is made when missing, and a frame already there
// as a regular file is kept: each is written beside its place and renamed when complete, so one that is there is
// whole. The folder's journey file is written beside the frames, and a folder that holds another journey's frames
// is refused first of all, before anything is written (FramesFolderProblem); folderRefused, when given, is then set,
// for a caller that offers to start again, unless a name below would refuse that too, which is then told. Frames are written only as regular files of the folder: a frame's name
// that is anything else (a link, which would lead the frame elsewhere, a device, a fifo) is refused before the
// drawing, and left as it is. Started again, the folder's frames and journey go first (ClearFramesFolder), once the
// journey is known to fit in the memory, so that a refused run leaves the folder as it was.
enum class FramesFolderStart { Resume, Again };
QString ExportJourneyFrames(const Journey& journey, const QString& folder, int first, int last,
                            const std::atomic<bool>* stop, const std::function<void(double)>& progress = {},
                            qint64* memoryNeeded = nullptr, FramesFolderStart start = FramesFolderStart::Resume,
                            bool* folderRefused = nullptr);

// The memory that writing the journey takes at its peak with inFlight frames drawn at once, in bytes: as a folder of
// frames without a format, else as a video of it.
qint64 JourneyMemoryNeed(const Journey& journey, int inFlight, std::optional<VideoFormat> format);

// A video takes no more than VideoMemoryLimit: one that would with a frame drawn at a time, its encoder holding no
// frames ahead, is refused before anything is drawn (VideoMemoryReason, and memoryNeeded above VideoMemoryLimit), and
// one that fits draws no more frames at once than keep it within.

// The largest scale, up to the journey's, at which its video in the format keeps within VideoMemoryLimit, its encoder
// holding frames ahead or not.
int LargestVideoScale(const Journey& journey, VideoFormat format);

// "not enough memory: ...", naming the frame's size and the megabytes, in the language of the translation loaded
// for the context "JourneyExport".
QString JourneyMemoryReason(const Journey& journey, qint64 bytes);

// The same for a video past VideoMemoryLimit, naming the limit and the largest scale that keeps within it.
QString VideoMemoryReason(const Journey& journey, VideoFormat format);

// Joins folder's frame-00000.png, frame-00001.png ... into a video at fps frames a second, by default the fps of
// the folder's journey, else 30. frames is what FramesToJoinOf found in the folder, checked by the caller, which
// names the folder in what is wrong with them; frames with a problem are refused with it. The reason is empty once
// the video is written; framesFailed says that it is about the frames (one that cannot be read, or not of the first
// one's size), not about the video.
struct JoinedFrames {
    QString reason;
    bool framesFailed = false;
};
JoinedFrames JoinJourneyFrames(const QString& folder, const FramesToJoin& frames, std::optional<int> fps,
                               const QString& path, VideoFormat format, const std::atomic<bool>* stop,
                               const std::function<void(double)>& progress = {});

// What a name given for a journey's output asks for, by the one rule that both programs follow: a folder that is
// there, or a name without a suffix, is a folder of frames; a name with a video format's suffix is a video of that
// format; any other suffix (trip.avi) is neither, and refused.
struct JourneyOutputName {
    enum class Kind { Frames, Video, Refused } kind = Kind::Refused;
    VideoFormat format = VideoFormat::Mp4; // of a video
    QString suffix; // the name's suffix, as given: "avi"
};
JourneyOutputName JourneyOutputOf(const QString& name);
