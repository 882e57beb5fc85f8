#include "UniformRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr int Draws = 1'000'000;

TEST(UniformRandomTest, ValuesLieInTheHalfOpenUnitInterval)
{
    RestartUniformRandom();
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int n = 0; n < Draws; ++n) {
        const float value = UniformRandom();
        ASSERT_GE(value, 0.0f) << "draw " << n;
        ASSERT_LT(value, 1.0f) << "draw " << n;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // The whole interval is reached, not some part of it.
    EXPECT_LT(lowest, 1e-5f);
    EXPECT_GT(highest, 1.0f - 1e-5f);
}

TEST(UniformRandomTest, RestartGivesTheSameSequenceAgain)
{
    RestartUniformRandom();
    std::vector<float> first(1000);
    for (float& value : first) {
        value = UniformRandom();
    }
    // Whatever was drawn in between, a restart goes back to a fresh process's sequence.
    for (int n = 0; n < 12345; ++n) {
        UniformRandom();
    }
    RestartUniformRandom();
    for (std::size_t n = 0; n < first.size(); ++n) {
        ASSERT_EQ(UniformRandom(), first[n]) << "draw " << n;
    }
}

TEST(UniformRandomTest, SequenceDoesNotRepeatAfterAFewValues)
{
    RestartUniformRandom();
    std::vector<float> values(64);
    for (float& value : values) {
        value = UniformRandom();
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
}

TEST(UniformRandomTest, ValuesAreRoughlyUniform)
{
    RestartUniformRandom();
    constexpr int Bins = 20;
    std::array<int, Bins> histogram{};
    double sum = 0.0;
    double sumOfSquares = 0.0;
    for (int n = 0; n < Draws; ++n) {
        const double value = UniformRandom();
        sum += value;
        sumOfSquares += value * value;
        ++histogram[std::size_t(value * Bins)];
    }
    const double mean = sum / Draws;
    EXPECT_NEAR(mean, 0.5, 0.005);
    EXPECT_NEAR(sumOfSquares / Draws - mean * mean, 1.0 / 12.0, 0.002);
    // 50,000 expected per bin; the standard deviation is about 220, so 5% is very generous.
    for (int bin = 0; bin < Bins; ++bin) {
        EXPECT_NEAR(histogram[std::size_t(bin)], Draws / Bins, Draws / Bins / 20) << "bin " << bin;
    }
}

TEST(UniformRandomTest, SuccessiveValuesAreNotCorrelated)
{
    // The star layer takes x and y from consecutive draws: pairs must fill the square, not a line.
    RestartUniformRandom();
    constexpr int Cells = 10;
    std::array<int, Cells * Cells> grid{};
    constexpr int Pairs = Draws / 2;
    for (int n = 0; n < Pairs; ++n) {
        const float x = UniformRandom();
        const float y = UniformRandom();
        ++grid[std::size_t(int(x * Cells) * Cells + int(y * Cells))];
    }
    for (int cell = 0; cell < Cells * Cells; ++cell) {
        EXPECT_NEAR(grid[std::size_t(cell)], Pairs / (Cells * Cells), Pairs / (Cells * Cells) / 10) << "cell " << cell;
    }
}
// The renderers compute ahead on copies of the sequence: four at a time, skipping, and handing the position back
// must each give exactly what one draw after another gives.
TEST(UniformRandomTest, CopiesOfTheSequenceGiveWhatDrawingOneByOneGives)
{
    RestartUniformRandom();
    std::vector<float> oneByOne(20'000);
    for (float& value : oneByOne) {
        value = UniformRandom();
    }

    UniformRandomSequence fours;
    for (std::size_t index = 0; index + 4 <= 4'000; index += 4) {
        std::array<float, 4> values{};
        fours.next4(values[0], values[1], values[2], values[3]);
        for (std::size_t k = 0; k < 4; ++k) {
            ASSERT_EQ(values[k], oneByOne[index + k]) << "value " << index + k;
        }
    }

    for (const std::uint64_t count : {0ull, 1ull, 2ull, 3ull, 4ull, 5ull, 63ull, 64ull, 1'000ull, 12'345ull, 19'999ull}) {
        UniformRandomSequence skipped;
        skipped.skip(count);
        EXPECT_EQ(skipped.next(), oneByOne[count]) << "after skipping " << count;
    }

    RestartUniformRandom();
    ProcessUniformRandom().skip(777);
    EXPECT_EQ(UniformRandom(), oneByOne[777]);
    RestartUniformRandom();
}
}
