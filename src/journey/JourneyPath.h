#pragma once

#include "fractal/FractalParameters.h"

#include <vector>

// The centripetal Catmull–Rom curve through points, closed when loop is set, measured by its arc length: at()
// gives the point a distance along it, so that equal steps of distance are equal steps of travel. Points equal
// to the one before count once. The ends of an open curve continue straight past the first and last points.
// Its memory grows with the points, not with the chords that measure them: at() keeps the chords of the segment it
// last looked into, so one path is not for several threads at once.
class JourneyPath {
public:
    JourneyPath(const std::vector<ParameterPoint>& points, bool loop);

    double length() const { return length_; }

    // The distance along the curve of each of the points it was made with, in their order: a point equal to the one
    // before is where that one is, and a closed curve's last points equal to its first are at its end.
    const std::vector<double>& pointDistances() const { return pointDistances_; }

    // The first point at 0; an open curve's last point from length() on, a closed curve's distance taken
    // around it again. The points themselves are returned exactly.
    ParameterPoint at(double distance) const;

private:
    struct Knots {
        double t1, t2, t3;
    };

    Knots knotsOf(int segment) const;
    ParameterPoint onSegment(int segment, const Knots& knots, double along) const;
    ParameterPoint onSegment(int segment, double along) const { return onSegment(segment, knotsOf(segment), along); }
    // The distance at each chord's end in the segment, summed from the start of the curve.
    const std::vector<double>& chordEnds(int segment) const;

    std::vector<ParameterPoint> points_; // with the neighbours the curve's ends need, one before and two after
    int segments_ = 0;
    bool loop_ = false;
    std::vector<double> segmentEnds_; // the distance at the end of each segment
    double length_ = 0.0;
    std::vector<double> pointDistances_;
    mutable int chordsSegment_ = -1;
    mutable std::vector<double> chords_;
};
