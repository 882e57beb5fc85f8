#pragma once

#include "journey/Journey.h"
#include "journey/JourneyFile.h"
#include "files/PictureMetadata.h"

#include <QString>

#include <optional>

// The journey that a video written by ExportJourneyVideo carries: from the container's comment (MP4, WebM, GIF), or
// the description of an animated PNG or WebP. Nothing when the file carries none or does not read; a picture
// whose description is a parameter text carries no journey either.
std::optional<Journey> ReadCarriedJourney(const QString& path);

// What a file that the window opens carries, read once: a journey, or the picture's description, which may be a
// parameter text; or the file is a journey file itself, and neither is read.
struct CarriedContent {
    std::optional<Journey> journey;
    PictureDescription picture;
    bool journeyFile = false;
};
CarriedContent ReadCarriedContent(const QString& path);

// The journey of a journey file, or the one a video carries (the file's first bytes tell which): what
// iceberg-render --journey and the journey dialog's "Apri…" read, checked for its use.
struct OpenedJourney : ParsedJourney {
    bool journeyFile = false; // read as a journey file, not from a video
};
OpenedJourney ReadJourneyOrVideo(const QString& path, JourneyUse use = JourneyUse::Drawing);
