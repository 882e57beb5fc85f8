#pragma once

#include "fractal/FractalParameters.h"

#include <QString>

#include <vector>

// A journey of c: a smooth path through keyframes in the c plane, travelled at constant speed, drawn as
// round(seconds × fps) frames of the scene at one quality and scale.
struct Journey {
    std::vector<ParameterPoint> keyframes;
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

// One line naming what is wrong with the journey, empty when it can be drawn.
QString JourneyProblem(const Journey& journey);

// round(seconds × fps); only for a journey without a problem.
int JourneyFrameCount(const Journey& journey);

// The c of every frame, frame n at time n / fps; only for a journey without a problem.
std::vector<ParameterPoint> JourneyFramePoints(const Journey& journey);

// What a frame with this c is drawn with: the journey's quality, as iceberg-render's --quality gives it.
FractalParameters JourneyFrameParameters(const Journey& journey, ParameterPoint c);
