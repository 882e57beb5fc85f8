#pragma once

#include "journey/Journey.h"
#include "video/VideoFile.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class JourneyOutput { Video, Frames, ListFrames };

// What iceberg-render does with a journey: draw it into a video or a folder of frames, list its frames, or
// join a folder of frames drawn before into a video.
struct JourneyOptions {
    Journey journey; // unused when joining frames, but for its fps
    JourneyOutput output = JourneyOutput::Video;
    QString videoPath;
    VideoFormat videoFormat = VideoFormat::Mp4;
    QString framesFolder; // --frames, or --from-frames when joining
    bool fromFrames = false;
    bool fpsGiven = false; // else frames are joined at the fps of their folder's journey
    bool forceNew = false; // the frames folder starts again: its frames and journey file go first
    int firstFrame = 0; // --range, both ends included
    int lastFrame = 0;
};

struct ParsedJourneyOptions {
    JourneyOptions options;
    QString error; // one line naming the bad argument; empty when the arguments are good
};

class RenderCommandLine;

// The arguments without the program name, or the line read from them, as a journey's. Numbers are read in the C
// locale, whatever the user's locale.
ParsedJourneyOptions ParseJourneyOptions(const QStringList& arguments);
ParsedJourneyOptions JourneyOptionsOf(const RenderCommandLine& line);

QString JourneyUsage();
