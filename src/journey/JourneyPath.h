#pragma once

#include "fractal/FractalParameters.h"

#include <vector>

// The centripetal Catmull–Rom curve through points, closed when loop is set, measured by its arc length: at()
// gives the point a distance along it, so that equal steps of distance are equal steps of travel. Points equal
// to the one before count once. The ends of an open curve continue straight past the first and last points.
class JourneyPath {
public:
    JourneyPath(const std::vector<ParameterPoint>& points, bool loop);

    double length() const { return length_; }

    // The first point at 0; an open curve's last point from length() on, a closed curve's distance taken
    // around it again. The points themselves are returned exactly.
    ParameterPoint at(double distance) const;

private:
    struct Sample {
        double distance;
        int segment;
        double along; // 0 to 1 in the segment's own parameter
    };

    ParameterPoint onSegment(int segment, double along) const;

    std::vector<ParameterPoint> points_; // with the neighbours the curve's ends need, one before and two after
    int segments_ = 0;
    bool loop_ = false;
    std::vector<Sample> samples_;
    double length_ = 0.0;
};
