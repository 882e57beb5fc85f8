#include "fractal/MandelbrotMap.h"

#include "engine/TaskGroup.h"
#include "fractal/FractalParameters.h"
#include "surface/BasePictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Enough that the thin filaments and the small bulbs are decided right at 150 pixels across.
constexpr int MaxIterations = 4000;
// A large escape radius makes the smooth count and the distance estimate accurate.
constexpr double EscapeRadius = 1000.0;
constexpr QRgb SetColour = qRgb(255, 0, 0);

struct Orbit {
    bool inSet;
    double smoothCount; // continuous escape count; meaningful only outside the set
    double distance; // estimated distance to the set in the plane; meaningful only outside the set
};

// Inside the main cardioid or the disc of period two: points that never escape, known without an orbit.
bool inCardioidOrBulb(double cx, double cy)
{
    const double shifted = cx - 0.25;
    const double q = shifted * shifted + cy * cy;
    return q * (q + shifted) <= 0.25 * cy * cy || (cx + 1.0) * (cx + 1.0) + cy * cy <= 0.0625;
}

// A zoomed map may show mostly the inside of the set, each of whose points would run every iteration: the orbit
// that comes back to a point it held (compared with one kept at doubling steps) is periodic and never escapes.
constexpr bool ByDefinition = false;
constexpr bool WithShortcuts = true;

Orbit iterate(double cx, double cy, int maxIterations = MaxIterations, bool shortcuts = ByDefinition)
{
    if (shortcuts && inCardioidOrBulb(cx, cy)) {
        return {true, 0.0, 0.0};
    }
    double x = 0.0;
    double y = 0.0;
    double dx = 0.0; // dz/dc
    double dy = 0.0;
    double keptX = 0.0;
    double keptY = 0.0;
    int keptUntil = 8;
    for (int n = 0; n < maxIterations; ++n) {
        const double nextDx = 2.0 * (x * dx - y * dy) + 1.0;
        const double nextDy = 2.0 * (x * dy + y * dx);
        const double nextX = x * x - y * y + cx;
        const double nextY = 2.0 * x * y + cy;
        x = nextX;
        y = nextY;
        dx = nextDx;
        dy = nextDy;
        const double modulusSquared = x * x + y * y;
        if (modulusSquared > EscapeRadius * EscapeRadius) {
            const double modulus = std::sqrt(modulusSquared);
            const double logModulus = std::log(modulus);
            const double smooth = n + 1 - std::log2(logModulus / std::log(2.0));
            const double distance = modulus * logModulus / std::hypot(dx, dy);
            return {false, smooth, distance};
        }
        if (shortcuts) {
            if (x == keptX && y == keptY) {
                return {true, 0.0, 0.0};
            }
            if (n == keptUntil) {
                keptX = x;
                keptY = y;
                keptUntil *= 2;
            }
        }
    }
    return {true, 0.0, 0.0};
}

int channel(double value)
{
    return std::clamp(int(std::lround(value)), 0, 255);
}

// The glow follows the distance to the set in pixels, so that it hugs the boundary at the same width everywhere;
// the dark red underneath follows the escape count, which falls towards the corners.
QRgb outsideColour(const Orbit& orbit, double pixelSize)
{
    const double pixels = orbit.distance / pixelSize;
    const double glow = std::exp(-pixels / 2.6);
    const double depth = std::clamp((orbit.smoothCount - 1.5) / 10.0, 0.0, 1.0);
    const double red = 175.0 * glow + 105.0 * std::sqrt(depth) * (1.0 - glow);
    return qRgb(channel(red), channel(12.0 * glow), 0);
}
}

QImage RenderMandelbrotMap(int size, int scale)
{
    return RenderMandelbrotMap(size, scale, MapView{});
}

QImage RenderMandelbrotMap(int size, int scale, const MapView& view, int priority)
{
    QImage map(size, size, QImage::Format_RGB888);
    // The density goes into the JPEG header; left to Qt it would follow the screen of whoever runs the generator.
    map.setDotsPerMeterX(3780);
    map.setDotsPerMeterY(3780);
    // The glow's width is reckoned in the pixels of the window's map, so that it is as wide at every scale.
    const double pixelSize = scale * (view.toParameter(1, 0, size).Cx - view.toParameter(0, 0, size).Cx);
    const bool whole = view.isWhole();
    const int maxIterations = view.maxIterations();
    // Rows shared out over the cores, each taking the next: a window on a HiDPI screen draws its map when it opens.
    std::vector<QRgb> pixels(std::size_t(size) * std::size_t(size));
    RunTasks(size, priority, [&](int py) {
        for (int px = 0; px < size; ++px) {
            const ParameterPoint c = view.toParameter(px, py, size);
            const Orbit orbit
                = whole ? iterate(c.Cx, c.Cy) : iterate(c.Cx, c.Cy, maxIterations, WithShortcuts);
            pixels[std::size_t(py) * std::size_t(size) + std::size_t(px)]
                = orbit.inSet ? SetColour : outsideColour(orbit, pixelSize);
        }
    });
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            map.setPixel(px, py, pixels[std::size_t(py) * std::size_t(size) + std::size_t(px)]);
        }
    }
    return map;
}

QImage MapPictureAt(int scale)
{
    return scale == 1 ? MapPicture() : RenderMandelbrotMap(MapSize * scale, scale);
}

double DistanceToMandelbrotSet(const ParameterPoint& c)
{
    const Orbit orbit = iterate(c.Cx, c.Cy, MaxIterations, WithShortcuts);
    return orbit.inSet ? 0.0 : orbit.distance;
}
