#pragma once

#include "journey/Journey.h"

#include <QString>

#include <optional>
#include <vector>

// A folder of frames belongs to one journey: a frames run leaves the journey's file beside the frames, and every
// frame carries its parameter text, so that a later run into the folder, or the join of its frames, knows whose
// frames they are.

// frame-00042.png
QString JourneyFrameName(int frame);
// The number of a frame's name, 42 for frame-00042.png; nothing for a name of any other form.
std::optional<int> JourneyFrameNumber(const QString& name);

// The numbers of the frames in the folder, in order: the names of the form of JourneyFrameName that are not
// folders, whatever else they are; nothing when the folder cannot be read.
std::vector<int> JourneyFramesIn(const QString& folder);

// journey.iceberg.json, the file of the folder's journey.
QString FramesJourneyName();

// Why the journey's frames cannot be added to the folder: one line naming the first difference between the
// journey that the folder holds (its journey file, or the texts of its frames) and this one, or the first frame
// whose text is not its frame's, or that carries none; empty when the folder is not there, holds no frame, or holds
// this journey's frames only.
QString FramesFolderProblem(const Journey& journey, const QString& folder);

// Takes away the folder's frames and journey file, regular files only, for a run that starts again; the reason on
// failure, empty on success.
QString ClearFramesFolder(const QString& folder);

struct FramesToJoin {
    int count = 0; // frame-00000.png to the one before frame-COUNT.png
    std::optional<Journey> journey; // the folder's journey file, when it has one
    QString problem; // one line; empty when the frames can be joined
};

// The frames of the folder to join, each checked against the folder's journey file, or without one against the
// quality and scale of the first frame: all there from the first on, without a gap and, with a journey, to its
// last; every one with its parameter text.
FramesToJoin FramesToJoinOf(const QString& folder);
