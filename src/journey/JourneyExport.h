#pragma once

#include "journey/Journey.h"
#include "video/VideoFile.h"

#include <QString>

#include <atomic>
#include <functional>

// A journey written out, as iceberg-render and the window's export both do it. progress gets the share done, 0
// to 1, on the calling thread. Each returns the reason on failure, empty on success or once stop is set; a video
// that is not finished leaves no file.

// The whole journey into one video file in the format.
QString ExportJourneyVideo(const Journey& journey, const QString& path, VideoFormat format,
                           const std::atomic<bool>* stop, const std::function<void(double)>& progress = {});

// Frames first to last as folder/frame-00000.png ...; the folder is made when missing, and a frame already there
// is kept: each is written beside its place and renamed when complete, so one that is there is whole.
QString ExportJourneyFrames(const Journey& journey, const QString& folder, int first, int last,
                            const std::atomic<bool>* stop, const std::function<void(double)>& progress = {});

// Joins folder's frame-00000.png, frame-00001.png ... into a video at fps frames a second.
QString JoinJourneyFrames(const QString& folder, int fps, const QString& path, VideoFormat format,
                          const std::atomic<bool>* stop, const std::function<void(double)>& progress = {});

// frame-00042.png
QString JourneyFrameName(int frame);
