/*
 * Decides whether a journey can be drawn or kept, and turns one that can into the list of c values
 * its frames show. The check comes first: the counting and the laying out of frames convert
 * doubles to int on the strength of the limits it has enforced. Both use the same rounding of
 * seconds to frames, so the announced count and the list's length agree. Travel positions come
 * from JourneyPath by distance, and holds are spliced in between them.
 */
#include "journey/Journey.h"

#include "journey/JourneyPath.h"
#include "surface/Scale.h"

#include <QCoreApplication>

#include <cmath>

namespace {
std::vector<ParameterPoint> pointsOf(const std::vector<Keyframe>& keyframes)
{
    // Each keyframe is cut down to its ParameterPoint, so a hold cannot change the path's shape or
    // length.
    return std::vector<ParameterPoint>(keyframes.begin(), keyframes.end());
}

// Whole numbers of frames, kept as doubles: until the journey is checked, they may be far beyond an int.
double travelFrames(const Journey& journey)
{
    return std::round(journey.seconds * journey.fps);
}

double holdFrames(const Journey& journey, const Keyframe& c)
{
    return std::round(c.hold * journey.fps);
}
}

// Returns the first problem found, and the order matters: numbers are known to be finite and in
// range before frames are computed from them, and the keyframe count is bounded before the path is
// measured.
QString JourneyProblem(const Journey& journey, JourneyUse use)
{
    const bool inProgress = use == JourneyUse::WorkInProgress;
    if (journey.keyframes.size() < 2 && !inProgress) {
        return QCoreApplication::translate("Journey", "a journey needs two or more keyframes, not %1").arg(journey.keyframes.size());
    }
    if (journey.keyframes.size() > std::size_t(MaxJourneyKeyframes)) {
        return QCoreApplication::translate("Journey", "%1 keyframes: a journey has at most %2").arg(journey.keyframes.size()).arg(MaxJourneyKeyframes);
    }
    for (std::size_t index = 0; index < journey.keyframes.size(); ++index) {
        const Keyframe& c = journey.keyframes[index];
        if (!std::isfinite(c.Cx) || !std::isfinite(c.Cy)) {
            return QCoreApplication::translate("Journey", "keyframe %1: c is not a finite number").arg(index + 1);
        }
        if (!std::isfinite(c.hold) || c.hold < 0.0) {
            return QCoreApplication::translate("Journey", "keyframe %1: hold %2 must be a number of seconds from 0 up")
                .arg(index + 1)
                .arg(c.hold);
        }
    }
    if (!std::isfinite(journey.seconds) || journey.seconds <= 0.0) {
        return QCoreApplication::translate("Journey", "seconds %1: must be a number above 0").arg(journey.seconds);
    }
    if (journey.fps < MinJourneyFps || journey.fps > MaxJourneyFps) {
        return QCoreApplication::translate("Journey", "fps %1: must be a whole number from %2 to %3")
            .arg(journey.fps)
            .arg(MinJourneyFps)
            .arg(MaxJourneyFps);
    }
    if (journey.scale < MinScale || journey.scale > MaxScale) {
        return QCoreApplication::translate("Journey", "scale %1: must be a whole number from %2 to %3")
            .arg(journey.scale)
            .arg(MinScale)
            .arg(MaxScale);
    }
    // 10 seconds at 30 fps make 300 frames; 0.01 seconds make 0.3, which rounds to 0 and is
    // refused. A product too large for a double becomes infinity and fails the upper limit.
    const double frames = travelFrames(journey);
    if (frames < 1.0 || frames > MaxJourneyFrames) {
        return QCoreApplication::translate("Journey", "%1 seconds at %2 fps make %3 frames: must be from 1 to %4")
            .arg(journey.seconds)
            .arg(journey.fps)
            .arg(frames)
            .arg(MaxJourneyFrames);
    }
    double held = 0.0;
    for (const Keyframe& c : journey.keyframes) {
        held += holdFrames(journey, c);
    }
    if (frames + held > MaxJourneyFrames) {
        return QCoreApplication::translate("Journey", "%1 frames of travel and %2 of holds: a journey has at most %3")
            .arg(frames)
            .arg(held)
            .arg(MaxJourneyFrames);
    }
    // Returns before a path is built through fewer than two points.
    if (inProgress && journey.keyframes.size() < 2) {
        return QString();
    }
    const double length = JourneyPath(pointsOf(journey.keyframes), journey.loop).length();
    if (length == 0.0 && !inProgress) {
        return QCoreApplication::translate("Journey", "the keyframes are all the same c: the path has no length");
    }
    // Finite coordinates can still lie so far apart that the distance between them overflows.
    if (!std::isfinite(length)) {
        return QCoreApplication::translate("Journey", "the keyframes are too far apart: the path's length is not a finite number");
    }
    return QString();
}

int JourneyFrameCount(const Journey& journey)
{
    int count = int(travelFrames(journey));
    for (const Keyframe& c : journey.keyframes) {
        count += int(holdFrames(journey, c));
    }
    return count;
}

std::vector<ParameterPoint> JourneyFramePoints(const Journey& journey)
{
    const JourneyPath path(pointsOf(journey.keyframes), journey.loop);
    const int count = int(travelFrames(journey));
    std::vector<ParameterPoint> points;
    points.reserve(std::size_t(JourneyFrameCount(journey)));
    // The keyframes' holds in the order the path reaches them, each once the travel is past its keyframe.
    const std::vector<double>& reached = path.pointDistances();
    std::size_t nextHold = 0;
    // The comparison is strict, so a frame exactly on a keyframe comes before its hold: with a
    // keyframe at distance 5 and frames at 4, 5 and 6, the hold goes in between 5 and 6.
    const auto holdUntil = [&](double distance, bool all) {
        for (; nextHold < journey.keyframes.size() && (all || reached[nextHold] < distance); ++nextHold) {
            const Keyframe& c = journey.keyframes[nextHold];
            points.insert(points.end(), std::size_t(holdFrames(journey, c)), ParameterPoint{c.Cx, c.Cy});
        }
    };
    // Open, the last frame is the last keyframe; closed, the frame after the last would be the first again.
    const int steps = journey.loop ? count : count - 1;
    for (int frame = 0; frame < count; ++frame) {
        // The end is taken as the exact length, free of rounding. A journey of one frame stays at
        // the start, which also avoids dividing by its zero steps.
        const bool last = !journey.loop && frame == count - 1 && frame > 0;
        const double distance = last ? path.length() : frame > 0 ? path.length() * frame / steps : 0.0;
        holdUntil(distance, false);
        points.push_back(path.at(distance));
    }
    // Adds the holds no frame has passed, such as that of an open path's last keyframe.
    holdUntil(0.0, true);
    return points;
}

FractalParameters JourneyFrameParameters(const Journey& journey, ParameterPoint c)
{
    return {c.Cx, c.Cy, GridStepOf(journey.quality)};
}
