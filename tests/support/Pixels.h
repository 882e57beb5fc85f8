#pragma once

#include "surface/Colour.h"

#include <QImage>
#include <QPoint>

#include <ostream>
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
