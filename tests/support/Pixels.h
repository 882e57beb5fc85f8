#pragma once

#include "surface/Colour.h"

#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <vector>

// Failure messages show colours as (R, G, B).
inline void PrintTo(Colour colour, std::ostream* out)
{
    *out << "(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

constexpr Colour Black = Rgb(0, 0, 0);

inline Colour PixelOf(const QImage& image, int x, int y)
{
    return Colour::fromArgb(image.pixel(x, y));
}

// The pixels where two pictures of the same size differ, row by row.
inline std::vector<QPoint> PixelsUnlike(const QImage& image, const QImage& reference)
{
    std::vector<QPoint> points;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != reference.pixel(x, y)) {
                points.emplace_back(x, y);
            }
        }
    }
    return points;
}

// Whether a fast picture holds the plain one's pixels: the same but for at most one pixel in 100,000, each off by
// 1 in one channel (a value on a rounding boundary). Otherwise the first pixels that differ, with both colours.
inline testing::AssertionResult SameUpToRounding(const QImage& fast, const QImage& plain)
{
    if (fast.size() != plain.size()) {
        return testing::AssertionFailure() << "sizes differ: " << fast.width() << " x " << fast.height() << " and "
                                           << plain.width() << " x " << plain.height();
    }
    const auto channel = [](QRgb colour, int shift) { return int((colour >> shift) & 0xff); };
    const long allowed = long(fast.width()) * fast.height() / 100000;
    long differing = 0;
    bool beyondRounding = false;
    std::ostringstream first;
    for (int y = 0; y < fast.height(); ++y) {
        for (int x = 0; x < fast.width(); ++x) {
            const QRgb a = fast.pixel(x, y);
            const QRgb b = plain.pixel(x, y);
            if (a == b) {
                continue;
            }
            int offBy = 0;
            int channels = 0;
            for (const int shift : {16, 8, 0}) {
                const int difference = std::abs(channel(a, shift) - channel(b, shift));
                offBy = std::max(offBy, difference);
                channels += difference != 0 ? 1 : 0;
            }
            beyondRounding = beyondRounding || offBy > 1 || channels > 1;
            if (++differing <= 5) {
                first << " (" << x << ", " << y << "): fast ";
                PrintTo(Colour::fromArgb(a), &first);
                first << ", plain ";
                PrintTo(Colour::fromArgb(b), &first);
            }
        }
    }
    if (differing <= allowed && !beyondRounding) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << differing << " pixels differ (at most " << allowed
                                       << " may, by 1 in one channel); the first:" << first.str();
}
