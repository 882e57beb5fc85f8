#include "tools/SnowflakeIcon.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {
// The sixteen colours of the classic 4-bit display, in their usual order.
const std::vector<QRgb> StandardColours{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
constexpr std::uint8_t Navy = 4;
constexpr std::uint8_t Aqua = 14;
constexpr std::uint8_t White = 15;

struct Branch {
    double at; // distance from the centre along the arm
    double length;
};

// The proportions of the flake at one size, in pixels. The ice is one pixel wide: at these sizes anything
// thicker fills the gaps between the branches.
struct Shape {
    double armLength;
    std::vector<Branch> branches;
    double core; // radius of the white centre
};

Shape shapeFor(int size)
{
    switch (size) {
    case 32:
        return {14.0, {{6.0, 3.5}, {10.0, 2.5}}, 1.0};
    case 16:
        return {6.4, {{3.5, 1.2}}, 0.0};
    default:
        throw std::invalid_argument("the icon comes in 32 and 16 pixels only");
    }
}

// A hair below one half, so that a point on the border between two pixels takes the upper or left one.
int nearestPixel(double v)
{
    return int(std::floor(v + 0.5 - 1e-9));
}

class Ice {
public:
    explicit Ice(int size)
        : size_(size)
        , ice_(std::size_t(size) * std::size_t(size), false)
    {
    }

    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < size_ && y < size_ && ice_[std::size_t(y) * std::size_t(size_) + std::size_t(x)];
    }

    void set(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < size_ && y < size_) {
            ice_[std::size_t(y) * std::size_t(size_) + std::size_t(x)] = true;
        }
    }

    // Samples the segment four times per pixel and keeps the pixels it passes through, inside the quarter
    // x <= limit, y <= limit.
    void line(double x0, double y0, double x1, double y1, int limit)
    {
        const int steps = std::max(1, int(std::ceil(4.0 * std::max(std::abs(x1 - x0), std::abs(y1 - y0)))));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            const int x = nearestPixel(x0 + (x1 - x0) * t);
            const int y = nearestPixel(y0 + (y1 - y0) * t);
            if (x <= limit && y <= limit) {
                set(x, y);
            }
        }
    }

private:
    int size_;
    std::vector<bool> ice_;
};

// A square grid cannot hold six-fold symmetry, but it can hold the flake's two mirror lines: only the upper left
// quarter is drawn (the upright arm and the arm at 150 degrees, with their branches) and mirrored into the others.
// Drawn whole, the rounding would put the arms on different sides of their lines.
Ice drawFlake(const Shape& shape, int centre, int size)
{
    Ice quarter(size);
    for (double angle : {std::numbers::pi / 2.0, 5.0 * std::numbers::pi / 6.0}) {
        const double ux = std::cos(angle);
        const double uy = -std::sin(angle);
        quarter.line(centre, centre, centre + shape.armLength * ux, centre + shape.armLength * uy, centre);
        for (const Branch& branch : shape.branches) {
            const double bx = centre + branch.at * ux;
            const double by = centre + branch.at * uy;
            // Branches grow outwards at 60 degrees to their arm, parallel to the neighbouring arms.
            for (double side : {-1.0, 1.0}) {
                const double branchAngle = angle + side * std::numbers::pi / 3.0;
                quarter.line(bx, by, bx + branch.length * std::cos(branchAngle),
                             by - branch.length * std::sin(branchAngle), centre);
            }
        }
    }
    Ice flake(size);
    for (int y = 0; y <= centre; ++y) {
        for (int x = 0; x <= centre; ++x) {
            if (quarter.at(x, y) || std::hypot(x - centre, y - centre) <= shape.core) {
                flake.set(x, y);
                flake.set(2 * centre - x, y);
                flake.set(x, 2 * centre - y);
                flake.set(2 * centre - x, 2 * centre - y);
            }
        }
    }
    return flake;
}
}

IndexedPicture RenderSnowflakeIcon(int size)
{
    const Shape shape = shapeFor(size);
    // The flake is an odd number of pixels across, centred on one pixel; the last row and column stay empty.
    const int centre = size / 2 - 1;
    const Ice ice = drawFlake(shape, centre, size);

    IndexedPicture icon(size, size, StandardColours);
    icon.transparent.assign(std::size_t(size) * std::size_t(size), true);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t colour;
            if (ice.at(x, y)) {
                colour = std::hypot(x - centre, y - centre) <= shape.core ? White : Aqua;
            } else {
                // The dark rim is one pixel wide all round, however close two parts of the ice come.
                bool touches = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        touches = touches || ice.at(x + dx, y + dy);
                    }
                }
                if (!touches) {
                    continue;
                }
                colour = Navy;
            }
            icon.setIndex(x, y, colour);
            icon.transparent[std::size_t(y) * std::size_t(size) + std::size_t(x)] = false;
        }
    }
    return icon;
}
