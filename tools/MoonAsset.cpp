/*
 * Draws the moon by sampling its brightness on a 4 x 4 grid inside each pixel and rounding the
 * average to a palette index. The shape and colours come from surface/FullMoon.h; the code here
 * only maps pixels to the unit disc and shades to palette entries.
 */
#include "tools/MoonAsset.h"

#include "surface/FullMoon.h"

#include <cmath>

namespace {
constexpr int Supersampling = 4;

std::vector<QRgb> moonPalette()
{
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (int shade = 0; shade < FullMoonShades; ++shade) {
        // Shade 0 asks for the colour at 0.0 and the last shade for the one at 1.0. Black is
        // already in place, so a shade's index is its number plus one.
        const FullMoonShade colour = FullMoonColour(shade / double(FullMoonShades - 1));
        palette.push_back(
            qRgb(int(std::lround(colour.red)), int(std::lround(colour.green)), int(std::lround(colour.blue))));
    }
    return palette;
}
}

IndexedPicture RenderFullMoon(int width, int height)
{
    IndexedPicture moon(width, height, moonPalette());
    const double centreX = width / 2.0;
    const double centreY = height / 2.0;
    const double radius = std::min(width, height) / 2.0;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            double light = 0.0;
            int covered = 0;
            for (int sy = 0; sy < Supersampling; ++sy) {
                for (int sx = 0; sx < Supersampling; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel. Dividing by the
                    // radius makes the disc the unit circle, with v pointing up while rows count
                    // down.
                    const double u = (px + (sx + 0.5) / Supersampling - centreX) / radius;
                    const double v = (centreY - (py + (sy + 0.5) / Supersampling)) / radius;
                    if (u * u + v * v <= 1.0) {
                        light += FullMoonBrightness(u, v);
                        ++covered;
                    }
                }
            }
            // The rim blends into the black around it: a half-covered pixel gets a darker shade, a barely
            // covered one stays black.
            constexpr int Samples = Supersampling * Supersampling;
            // Three covered samples of sixteen leave the pixel at index 0; four are enough to draw
            // it.
            if (covered * 4 < Samples) {
                continue;
            }
            // Dividing by all samples, not just the covered ones, is what darkens the rim: eight
            // samples of brightness 1 give 0.5, and with fifteen shades 0.5 * 14 = 7, so index 8.
            const double shade = light / Samples;
            moon.setIndex(px, py, std::uint8_t(1 + std::lround(shade * (FullMoonShades - 1))));
        }
    }
    return moon;
}
