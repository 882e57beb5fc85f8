#include "surface/FullMoon.h"

#include "surface/RoundHalfEven.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {
// A dark plain with a ragged shore: its radius wobbles with the angle by a few fixed harmonics.
struct Mare {
    double u, v; // centre on the unit disc, v up
    double radiusU, radiusV;
    double tilt;
    double darkness; // brightness taken away at its middle
    double phase; // shifts the wobble so that no two shores look alike
};

// Roughly where the maria lie on the near side, north up.
constexpr Mare Maria[] = {
    {-0.62, 0.02, 0.30, 0.52, -0.25, 0.40, 0.3}, // Oceanus Procellarum
    {-0.33, 0.44, 0.30, 0.24, 0.20, 0.44, 1.7}, // Imbrium
    {0.17, 0.44, 0.17, 0.16, 0.00, 0.38, 2.9}, // Serenitatis
    {0.37, 0.14, 0.22, 0.17, 0.40, 0.44, 4.1}, // Tranquillitatis
    {0.74, 0.30, 0.12, 0.10, 0.30, 0.48, 5.3}, // Crisium
    {0.60, -0.16, 0.11, 0.17, -0.30, 0.38, 0.9}, // Fecunditatis
    {0.38, -0.32, 0.09, 0.09, 0.00, 0.36, 2.2}, // Nectaris
    {-0.18, -0.40, 0.19, 0.14, 0.20, 0.38, 3.6}, // Nubium
    {-0.50, -0.42, 0.10, 0.09, 0.00, 0.42, 4.8}, // Humorum
    {-0.05, 0.74, 0.45, 0.07, 0.05, 0.32, 6.0}, // Frigoris
    {0.02, 0.22, 0.09, 0.06, 0.00, 0.32, 1.1}, // Vaporum
};

struct Crater {
    double u, v;
    double radius;
    double rim; // brightness added on the rim ring
    double floor; // brightness added inside (negative: a dark floor)
};

constexpr Crater Craters[] = {
    {-0.16, -0.72, 0.07, 0.30, 0.10}, // Tycho
    {-0.30, 0.16, 0.07, 0.25, -0.05}, // Copernicus
    {-0.56, 0.12, 0.05, 0.22, 0.05}, // Kepler
    {-0.74, 0.36, 0.04, 0.30, 0.20}, // Aristarchus
    {-0.10, 0.80, 0.06, 0.08, -0.25}, // Plato
    {0.30, -0.62, 0.06, 0.14, -0.10}, {0.05, -0.55, 0.05, 0.12, -0.12},
    {0.55, -0.55, 0.05, 0.12, -0.10}, {-0.45, -0.68, 0.05, 0.12, -0.10},
};

double smoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Fixed, repeatable texture: a sum of a few slanted waves, no random state.
double texture(double u, double v)
{
    return 0.5 * std::sin(13.0 * u + 7.0 * v + 0.4) * std::sin(9.0 * v - 5.0 * u + 1.3)
        + 0.3 * std::sin(23.0 * u - 17.0 * v + 2.1) + 0.2 * std::sin(31.0 * v + 19.0 * u + 0.7);
}

// The tilts' cosines and sines, each computed once: the same values as computed for every point.
struct Tilt {
    double cosine, sine;
};

const std::array<Tilt, std::size(Maria)>& mariaTilts()
{
    static const std::array<Tilt, std::size(Maria)> tilts = [] {
        std::array<Tilt, std::size(Maria)> all;
        for (std::size_t index = 0; index < all.size(); ++index) {
            all[index] = {std::cos(Maria[index].tilt), std::sin(Maria[index].tilt)};
        }
        return all;
    }();
    return tilts;
}

// Beyond these squared reaches a mare's shade and a crater's are exactly zero (the shore wobbles out to 1.32 and
// the shade is gone at 1.1 times it; a crater's rim underflows to zero past 10.8 radii), so the point is not
// worked out: the same brightness at a fraction of the cost, the moon of a poster being 600,000 pixels.
constexpr double MareBeyond = 1.5 * 1.5;
constexpr double CraterBeyond = 11.0 * 11.0;

double mareShade(const Mare& mare, const Tilt& tilt, double u, double v)
{
    const double du = u - mare.u;
    const double dv = v - mare.v;
    const double a = (du * tilt.cosine + dv * tilt.sine) / mare.radiusU;
    const double b = (dv * tilt.cosine - du * tilt.sine) / mare.radiusV;
    if (a * a + b * b > MareBeyond) {
        return 0.0;
    }
    const double angle = std::atan2(b, a);
    const double shore = 1.0 + 0.16 * std::sin(3.0 * angle + mare.phase)
        + 0.10 * std::sin(5.0 * angle + 2.0 * mare.phase) + 0.06 * std::sin(8.0 * angle - mare.phase);
    const double reach = std::hypot(a, b) / shore;
    return mare.darkness * (1.0 - smoothStep(0.65, 1.1, reach));
}

double craterShade(const Crater& crater, double u, double v)
{
    const double du = u - crater.u;
    const double dv = v - crater.v;
    if (du * du + dv * dv > CraterBeyond * crater.radius * crater.radius) {
        return 0.0;
    }
    const double reach = std::hypot(du, dv) / crater.radius;
    const double rim = std::exp(-std::pow((reach - 1.0) / 0.35, 2.0));
    const double inside = 1.0 - smoothStep(0.6, 1.0, reach);
    return crater.rim * rim + crater.floor * inside;
}
}

double FullMoonBrightness(double u, double v)
{
    double maria = 0.0;
    const auto& tilts = mariaTilts();
    for (std::size_t index = 0; index < std::size(Maria); ++index) {
        maria = std::max(maria, mareShade(Maria[index], tilts[index], u, v));
    }
    double shade = 0.90 - maria + 0.05 * texture(u, v);
    for (const Crater& crater : Craters) {
        shade += craterShade(crater, u, v);
    }
    // A full moon darkens only a little towards the limb.
    const double limb = std::sqrt(std::max(0.0, 1.0 - (u * u + v * v)));
    shade *= 0.80 + 0.20 * limb;
    return std::clamp(shade, 0.0, 1.0);
}

FullMoonShade FullMoonColour(double brightness)
{
    // The blue leans a little above the straight line in the middle, which gives the shadows of the maria a cold
    // tint.
    const double t = brightness;
    const double tint = 10.0 * std::sin(std::numbers::pi * t);
    return {21 + t * (216 - 21), 20 + t * (226 - 20), 30 + t * (220 - 30) + tint};
}

QImage DrawFullMoon(int width, int height, const TaskRunner& rows)
{
    QImage moon(width, height, QImage::Format_RGB32);
    // Taken once: every row's thread writes through them, and a QImage's own row access is not for threads.
    uchar* const bits = moon.bits();
    const qsizetype rowBytes = moon.bytesPerLine();
    const double centreX = width / 2.0;
    const double centreY = height / 2.0;
    const double radius = std::min(width, height) / 2.0;
    // A few samples per pixel where pixels are coarse, one where they are fine; the rim's cover is measured exactly
    // enough from the distance alone.
    const int samples = std::max(1, int(std::ceil(192.0 / width)));
    rows.run(height, [&](int py) {
        auto* const row = reinterpret_cast<QRgb*>(bits + py * rowBytes);
        for (int px = 0; px < width; ++px) {
            const double cover
                = std::clamp(radius - std::hypot(px + 0.5 - centreX, py + 0.5 - centreY) + 0.5, 0.0, 1.0);
            if (cover == 0.0) {
                // Black whatever its light: every channel is the cover times the shade.
                row[px] = qRgb(0, 0, 0);
                continue;
            }
            double light = 0.0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double u = (px + (sx + 0.5) / samples - centreX) / radius;
                    const double v = (centreY - (py + (sy + 0.5) / samples)) / radius;
                    light += FullMoonBrightness(u, v);
                }
            }
            const FullMoonShade shade = FullMoonColour(light / (samples * samples));
            const auto channel = [cover](double value) { return int(RoundHalfEven(cover * value)); };
            row[px] = qRgb(channel(shade.red), channel(shade.green), channel(shade.blue));
        }
    });
    return moon;
}
