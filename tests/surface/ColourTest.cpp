#include "surface/Colour.h"
#include "surface/RoundHalfEven.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include <limits>

namespace {
struct RgbCase {
    int red;
    int green;
    int blue;
    int expectedRed;
    int expectedGreen;
    int expectedBlue;
};

constexpr RgbCase RgbCases[] = {
    {0, 0, 0, 0, 0, 0},
    {255, 255, 255, 255, 255, 255},
    {300, 0, 0, 255, 0, 0},
    {0, 255, 256, 0, 255, 255},
    {82, 112, 123, 82, 112, 123},
    {1000, 32767, 256, 255, 255, 255},
    {254, 255, 256, 254, 255, 255},
    {-1, -32768, 7, 0, 0, 7}, // never produced by the program; held at 0
};

TEST(ColourTest, RgbSaturatesEveryChannel)
{
    for (const RgbCase& c : RgbCases) {
        SCOPED_TRACE(testing::Message() << "Rgb(" << c.red << ", " << c.green << ", " << c.blue << ")");
        const Colour colour = Rgb(c.red, c.green, c.blue);
        EXPECT_EQ(colour.red(), c.expectedRed);
        EXPECT_EQ(colour.green(), c.expectedGreen);
        EXPECT_EQ(colour.blue(), c.expectedBlue);
        EXPECT_EQ(colour, Colour::fromChannels(c.expectedRed, c.expectedGreen, c.expectedBlue));
    }
}

TEST(ColourTest, ChannelsDoNotLeakIntoEachOther)
{
    // A saturated channel must not carry into its neighbour, as an unclamped shift would.
    EXPECT_EQ(Rgb(0, 0, 256).green(), 0);
    EXPECT_EQ(Rgb(0, 256, 0).red(), 0);
    EXPECT_EQ(Rgb(256, 0, 0).argb() >> 24, 0xffu);
    EXPECT_NE(Rgb(1, 2, 3), Rgb(3, 2, 1));
    EXPECT_EQ(Colour::fromArgb(Rgb(9, 8, 7).argb()), Rgb(9, 8, 7));
}

struct RoundCase {
    double value;
    int expected;
};

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

constexpr RoundCase RoundCases[] = {
    {0.0, 0},
    {0.5, 0},
    {1.5, 2},
    {2.5, 2},
    {3.5, 4},
    {4.5, 4},
    {-0.5, 0},
    {-1.5, -2},
    {-2.5, -2},
    {2.4999, 2},
    {2.5000001, 3},
    {0.49999999999999994, 0}, // the double just below one half
    {1.0 / 12.0, 0}, // a black preview point: s = 1
    {81.96, 82},
    {254.5, 254},
    {255.5, 256},
    {-7.3, -7},
    {32766.5, 32766},
    {32767.0, 32767},
    {-32768.0, -32768},
    // Outside 16 bits the program never goes; such inputs stay defined, held at the ends of the range.
    {32767.5, 32767},
    {1e9, 32767},
    {-1e9, -32768},
    {Inf, 32767},
    {-Inf, -32768},
    {Nan, 0},
};

TEST(ColourTest, RoundHalfEvenTakesTheNearestAndEvenOnTies)
{
    for (const RoundCase& c : RoundCases) {
        SCOPED_TRACE(testing::Message() << "RoundHalfEven(" << c.value << ")");
        EXPECT_EQ(RoundHalfEven(c.value), c.expected);
    }
}
// The fast rounding must agree with the library's on the whole range that channels use: every quarter step,
// where the ties are, and the doubles just beside each of them.
TEST(ColourTest, RoundHalfEvenAgreesWithNearbyintOverTheChannelRange)
{
    int mismatches = 0;
    for (int quarter = -4 * 33000; quarter <= 4 * 33000; ++quarter) {
        const double tie = quarter / 4.0;
        for (const double value : {std::nextafter(tie, -1e9), tie, std::nextafter(tie, 1e9)}) {
            const double expected = std::clamp(std::nearbyint(value), -32768.0, 32767.0);
            if (RoundHalfEven(value) != static_cast<std::int16_t>(expected) && ++mismatches <= 5) {
                ADD_FAILURE() << "RoundHalfEven(" << value << ") = " << RoundHalfEven(value) << ", expected "
                              << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}
}
