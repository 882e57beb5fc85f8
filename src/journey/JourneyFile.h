#pragma once

#include "journey/Journey.h"
#include "files/ReplacingFile.h"

#include <QByteArray>
#include <QString>

// A journey file is a small JSON object:
//   {"keyframes": [{"cx": -0.641, "cy": 0.347, "hold": 1.5}, {"cx": -0.2, "cy": 0.7}],
//    "seconds": 10, "fps": 30, "quality": "high", "scale": 1, "loop": false}
// Only "keyframes" is needed; the others take the values of a default Journey, and a keyframe without "hold" does
// not pause.

struct ParsedJourney {
    Journey journey;
    QString error; // one line naming what is wrong; empty when the journey is good
};

// Reads and checks the journey for its use: a good document of a bad journey is an error too.
ParsedJourney ParseJourney(const QByteArray& json, JourneyUse use = JourneyUse::Drawing);
ParsedJourney ReadJourneyFile(const QString& path, JourneyUse use = JourneyUse::Drawing);

// Numbers in their shortest form that reads back to the same value.
QByteArray JourneyJson(const Journey& journey);
// The reason on failure, empty on success; the file takes its place only when complete.
QString WriteJourneyFile(const QString& path, const Journey& journey, LinksAtName links = LinksAtName::Followed);
