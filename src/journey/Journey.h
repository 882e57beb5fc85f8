#pragma once

#include "fractal/FractalParameters.h"

#include <QString>

#include <vector>

// A keyframe of a journey: its c, and how long the journey pauses there, in seconds.
struct Keyframe : ParameterPoint {
    double hold = 0.0;
};

// A journey of c: a smooth path through keyframes in the c plane, travelled at constant speed in round(seconds ×
// fps) frames of the scene at one quality and scale, with round(hold × fps) frames more of a keyframe's c where the
// path reaches a keyframe that holds.
struct Journey {
    std::vector<Keyframe> keyframes;
    double seconds = 10.0;
    int fps = 30;
    Quality quality = Quality::High;
    int scale = 1;
    bool loop = false; // the path closes, and the frame after the last would be the first
};

constexpr int MinJourneyFps = 1;
constexpr int MaxJourneyFps = 120;
// Frame numbers are written with five digits.
constexpr int MaxJourneyFrames = 100000;
// Far more than a journey made by hand or by a script has; the path through them is measured in
// about a tenth of a second.
constexpr int MaxJourneyKeyframes = 1000;

// What a journey is read or checked for: to be drawn, or kept as work in progress, which may have fewer than two
// keyframes, or keyframes all at one c, until it is drawn.
enum class JourneyUse { Drawing, WorkInProgress };

// One line naming what is wrong with the journey, empty when it can be drawn, or kept as work in progress.
QString JourneyProblem(const Journey& journey, JourneyUse use = JourneyUse::Drawing);

// round(seconds × fps) and the frames of the holds; only for a journey without a problem.
int JourneyFrameCount(const Journey& journey);

// The c of every frame, frame n at time n / fps, a hold's frames after the last frame of the travel that has not
// passed its keyframe; only for a journey without a problem.
std::vector<ParameterPoint> JourneyFramePoints(const Journey& journey);

// What a frame with this c is drawn with: the journey's quality, as iceberg-render's --quality gives it.
FractalParameters JourneyFrameParameters(const Journey& journey, ParameterPoint c);
