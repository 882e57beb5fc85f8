#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

// How far two pictures may lie apart. Rounding: the same but for at most one pixel in 100,000, each off by 1 in
// one channel (a value on a rounding boundary), which is what a fast drawing may give against the plain one.
enum class PictureTolerance { Exact, Rounding };

// The same pixels, up to the tolerance, in pictures of the same size, whatever their formats; on failure, how
// many pixels differ and the first of them, with both colours.
inline testing::AssertionResult SamePicture(const QImage& actual, const QImage& expected,
                                            PictureTolerance tolerance = PictureTolerance::Exact)
{
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure() << "size " << actual.width() << " x " << actual.height() << ", expected "
                                           << expected.width() << " x " << expected.height();
    }
    const QImage left = actual.convertToFormat(QImage::Format_RGB32);
    const QImage right = expected.convertToFormat(QImage::Format_RGB32);
    const auto channel = [](QRgb colour, int shift) { return int((colour >> shift) & 0xff); };
    const auto print = [&](std::ostringstream& out, QRgb colour) {
        out << "(" << channel(colour, 16) << ", " << channel(colour, 8) << ", " << channel(colour, 0) << ")";
    };
    const long allowed = tolerance == PictureTolerance::Rounding ? long(left.width()) * left.height() / 100000 : 0;
    long differing = 0;
    bool beyondRounding = false;
    std::ostringstream first;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb a = left.pixel(x, y);
            const QRgb b = right.pixel(x, y);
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
                first << " (" << x << ", " << y << "): ";
                print(first, a);
                first << " instead of ";
                print(first, b);
            }
        }
    }
    if (differing <= allowed && !beyondRounding) {
        return testing::AssertionSuccess();
    }
    testing::AssertionResult failure = testing::AssertionFailure() << differing << " pixels differ";
    if (tolerance == PictureTolerance::Rounding) {
        failure << " (at most " << allowed << " may, by 1 in one channel)";
    }
    return failure << "; the first:" << first.str();
}
