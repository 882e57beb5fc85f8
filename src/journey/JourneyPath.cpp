#include "journey/JourneyPath.h"

#include <algorithm>
#include <cmath>

namespace {
// Chords per segment for the length table: the distance a frame lands off constant speed is far below a pixel.
constexpr int SamplesPerSegment = 4096;

double distanceBetween(ParameterPoint a, ParameterPoint b)
{
    return std::hypot(b.Cx - a.Cx, b.Cy - a.Cy);
}

ParameterPoint blend(ParameterPoint a, ParameterPoint b, double from, double to, double t)
{
    const double span = to - from;
    const double wa = (to - t) / span;
    const double wb = (t - from) / span;
    return {wa * a.Cx + wb * b.Cx, wa * a.Cy + wb * b.Cy};
}
}

JourneyPath::JourneyPath(const std::vector<ParameterPoint>& points, bool loop)
    : loop_(loop)
{
    std::vector<ParameterPoint> distinct;
    std::vector<std::size_t> distinctOf; // of each point given
    for (const ParameterPoint& point : points) {
        if (distinct.empty() || point.Cx != distinct.back().Cx || point.Cy != distinct.back().Cy) {
            distinct.push_back(point);
        }
        distinctOf.push_back(distinct.size() - 1);
    }
    while (loop && distinct.size() > 1 && distinct.back().Cx == distinct.front().Cx
           && distinct.back().Cy == distinct.front().Cy) {
        distinct.pop_back();
    }
    if (distinct.size() < 2) {
        points_ = distinct.empty() ? std::vector<ParameterPoint>{{0.0, 0.0}} : distinct;
        pointDistances_.assign(points.size(), 0.0);
        return;
    }
    const std::size_t count = distinct.size();
    if (loop) {
        points_.push_back(distinct.back());
        points_.insert(points_.end(), distinct.begin(), distinct.end());
        points_.push_back(distinct[0]);
        points_.push_back(distinct[1]);
        segments_ = int(count);
    } else {
        const ParameterPoint first = distinct[0], second = distinct[1];
        const ParameterPoint last = distinct[count - 1], beforeLast = distinct[count - 2];
        points_.push_back({2.0 * first.Cx - second.Cx, 2.0 * first.Cy - second.Cy});
        points_.insert(points_.end(), distinct.begin(), distinct.end());
        points_.push_back({2.0 * last.Cx - beforeLast.Cx, 2.0 * last.Cy - beforeLast.Cy});
        segments_ = int(count) - 1;
    }

    // The distances are summed chord after chord along the whole curve, in one order: chordEnds() sums a
    // segment's again from where this pass reached its start, and meets the same numbers.
    segmentEnds_.reserve(std::size_t(segments_));
    double distance = 0.0;
    for (int segment = 0; segment < segments_; ++segment) {
        const Knots knots = knotsOf(segment);
        ParameterPoint previous = points_[std::size_t(segment) + 1];
        for (int step = 0; step <= SamplesPerSegment; ++step) {
            const ParameterPoint point = onSegment(segment, knots, double(step) / SamplesPerSegment);
            distance += distanceBetween(previous, point);
            previous = point;
        }
        segmentEnds_.push_back(distance);
    }
    length_ = distance;
    for (const std::size_t index : distinctOf) {
        pointDistances_.push_back(index == 0 ? 0.0 : index <= segmentEnds_.size() ? segmentEnds_[index - 1] : length_);
    }
}

const std::vector<double>& JourneyPath::chordEnds(int segment) const
{
    if (chordsSegment_ != segment) {
        chords_.resize(SamplesPerSegment + 1);
        const Knots knots = knotsOf(segment);
        double distance = segment > 0 ? segmentEnds_[std::size_t(segment) - 1] : 0.0;
        ParameterPoint previous = points_[std::size_t(segment) + 1];
        for (int step = 0; step <= SamplesPerSegment; ++step) {
            const ParameterPoint point = onSegment(segment, knots, double(step) / SamplesPerSegment);
            distance += distanceBetween(previous, point);
            previous = point;
            chords_[std::size_t(step)] = distance;
        }
        chordsSegment_ = segment;
    }
    return chords_;
}

JourneyPath::Knots JourneyPath::knotsOf(int segment) const
{
    // Spaced by the square root of the chords: no cusps or loops inside a segment, whatever the spacing of the
    // keyframes.
    const ParameterPoint* p = points_.data() + segment;
    const double t0 = 0.0;
    const double t1 = t0 + std::sqrt(distanceBetween(p[0], p[1]));
    const double t2 = t1 + std::sqrt(distanceBetween(p[1], p[2]));
    const double t3 = t2 + std::sqrt(distanceBetween(p[2], p[3]));
    return {t1, t2, t3};
}

ParameterPoint JourneyPath::onSegment(int segment, const Knots& knots, double along) const
{
    const ParameterPoint* p = points_.data() + segment;
    if (along <= 0.0) {
        return p[1];
    }
    if (along >= 1.0) {
        return p[2];
    }
    // Barry and Goldman's pyramid.
    const double t0 = 0.0;
    const auto [t1, t2, t3] = knots;
    const double t = t1 + along * (t2 - t1);
    const ParameterPoint a1 = blend(p[0], p[1], t0, t1, t);
    const ParameterPoint a2 = blend(p[1], p[2], t1, t2, t);
    const ParameterPoint a3 = blend(p[2], p[3], t2, t3, t);
    const ParameterPoint b1 = blend(a1, a2, t0, t2, t);
    const ParameterPoint b2 = blend(a2, a3, t1, t3, t);
    return blend(b1, b2, t1, t2, t);
}

ParameterPoint JourneyPath::at(double distance) const
{
    if (segments_ == 0) {
        return points_[0];
    }
    if (loop_) {
        distance = std::fmod(distance, length_);
        if (distance < 0.0) {
            distance += length_;
        }
    } else if (distance >= length_) {
        return points_[std::size_t(segments_) + 1];
    }
    if (distance <= 0.0) {
        return points_[1];
    }
    // The first chord that ends past distance, as in one table of the whole curve's chords.
    const auto segmentAfter = std::upper_bound(segmentEnds_.begin(), segmentEnds_.end(), distance);
    if (segmentAfter == segmentEnds_.end()) {
        return onSegment(segments_ - 1, 1.0);
    }
    const int segment = int(segmentAfter - segmentEnds_.begin());
    const std::vector<double>& chords = chordEnds(segment);
    // The segment's first end is where the one before ends, at or before distance: the chord found has a start
    // in this segment.
    const auto after = std::upper_bound(chords.begin(), chords.end(), distance);
    const std::size_t step = std::size_t(after - chords.begin());
    const double a = chords[step - 1], b = chords[step];
    const double aAlong = double(step - 1) / SamplesPerSegment, bAlong = double(step) / SamplesPerSegment;
    const double chord = b - a;
    const double along = chord > 0.0 ? aAlong + (bAlong - aAlong) * (distance - a) / chord : aAlong;
    return onSegment(segment, along);
}
