#include "surface/UniformRandom.h"

#include "surface/RandomValuesAhead.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

// The generator is PCG32 (XSH RR), whose statistical quality is its authors' to show; what the pictures need is
// that the sequence is exactly that generator from exactly that state, however it is drawn.
namespace {
// PCG32 stepped one value at a time in plain 64-bit arithmetic, the oracle of the fast forms.
class ReferencePcg32 {
public:
    explicit ReferencePcg32(std::uint64_t state = 0x853c49e6748fea9bull)
        : state_(state)
    {
    }

    std::uint64_t state() const { return state_; }

    std::uint32_t nextBits()
    {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        const auto xorShifted = std::uint32_t(((old >> 18) ^ old) >> 27);
        const unsigned rotation = unsigned(old >> 59);
        return rotation == 0 ? xorShifted : (xorShifted >> rotation) | (xorShifted << (32 - rotation));
    }

    // The top 24 bits as the fraction of a unit they make.
    float next() { return float(nextBits() >> 8) / 16777216.0f; }

private:
    std::uint64_t state_;
};

float fromTop24(std::uint32_t top24)
{
    return float(top24) * 0x1p-24f;
}

TEST(UniformRandomTest, FirstValuesFromTheFixedInitialState)
{
    // The top 24 bits of PCG32's first outputs from state 0x853c49e6748fea9b.
    const std::uint32_t known[] = {0x152ca7, 0x3eeae0, 0xc010fd, 0xad5f8e, 0x68d475, 0x9fe2bc, 0x3a3103, 0xea5c5d};
    ReferencePcg32 reference;
    UniformRandomSequence sequence;
    for (std::size_t n = 0; n < std::size(known); ++n) {
        SCOPED_TRACE(testing::Message() << "value " << n);
        EXPECT_EQ(reference.nextBits() >> 8, known[n]);
        EXPECT_EQ(sequence.next(), fromTop24(known[n]));
    }
    EXPECT_EQ(sequence.state(), reference.state());
}

TEST(UniformRandomTest, SkipLandsWhereDrawingOneByOneLands)
{
    struct Case {
        std::uint64_t count;
        std::uint32_t top24; // of the value drawn after skipping count
    };
    const Case cases[] = {
        {0, 0x152ca7},  {1, 0x3eeae0},  {2, 0xc010fd},    {3, 0xad5f8e},     {4, 0x68d475},     {5, 0x9fe2bc},
        {63, 0xd159d5}, {64, 0x23d486}, {1000, 0x987d38}, {12345, 0x5aec87}, {19999, 0x7a59d2}, {1u << 20, 0x3d1e5c},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after skipping " << c.count);
        ReferencePcg32 reference;
        for (std::uint64_t n = 0; n < c.count; ++n) {
            reference.nextBits();
        }
        UniformRandomSequence skipped;
        skipped.skip(c.count);
        EXPECT_EQ(skipped.state(), reference.state());
        EXPECT_EQ(reference.nextBits() >> 8, c.top24);
        EXPECT_EQ(skipped.next(), fromTop24(c.top24));

        // A jump worked out once lands in the same place, each time it is taken.
        const RandomSkip ahead(c.count);
        UniformRandomSequence jumped(0x7fffe0000000000ull);
        UniformRandomSequence stepped(0x7fffe0000000000ull);
        for (int time = 0; time < 3; ++time) {
            jumped.skip(ahead);
            stepped.skip(c.count);
            EXPECT_EQ(jumped, stepped) << "jump " << time;
        }
    }

    // The process-wide sequence skips the same way.
    RestartUniformRandom();
    ProcessUniformRandom().skip(1000);
    EXPECT_EQ(UniformRandom(), fromTop24(0x987d38));
    RestartUniformRandom();
}

// The renderers draw the values of many steps at once, each at its own distance ahead of the sequence.
TEST(UniformRandomTest, ValuesAheadAreTheValuesThatSkippingTheirDistancesGives)
{
    struct Case {
        const char* name;
        int count;
        std::uint64_t (*distance)(int n);
    };
    const Case cases[] = {
        {"every value", 300, [](int n) { return std::uint64_t(n); }},
        {"the third of every step of four, every fifth step", 128, [](int n) { return std::uint64_t(20 * n + 2); }},
        {"far and uneven", 40, [](int n) { return (std::uint64_t(1) << (n % 40)) + std::uint64_t(n * n); }},
    };
    const std::uint64_t starts[] = {0x853c49e6748fea9bull, 0, ~std::uint64_t(0)};
    for (const Case& c : cases) {
        const RandomValuesAhead ahead(c.count, c.distance);
        ASSERT_EQ(ahead.count(), c.count);
        for (const std::uint64_t start : starts) {
            SCOPED_TRACE(testing::Message() << c.name << ", from state " << std::hex << start);
            std::vector<float> values(std::size_t(c.count), -1.0f);
            ahead.valuesOf(UniformRandomSequence(start), c.count - 1, values.data());
            for (int n = 0; n < c.count - 1; ++n) {
                UniformRandomSequence skipped(start);
                skipped.skip(c.distance(n));
                ASSERT_EQ(values[std::size_t(n)], skipped.next()) << "value " << n;
            }
            // Only as many as asked for.
            EXPECT_EQ(values.back(), -1.0f);
        }
    }
}

// A window tells how far its sequence has gone as a count, which a poster or iceberg-render starts from again.
TEST(UniformRandomTest, TheCountOfValuesDrawnGoesBackToTheSameSequence)
{
    const std::uint64_t counts[] = {0, 1, 2, 3, 300, 12345, 1u << 20, (1ull << 40) + 7, ~std::uint64_t(0)};
    for (const std::uint64_t count : counts) {
        SCOPED_TRACE(testing::Message() << count << " values");
        const UniformRandomSequence sequence = UniformRandomSequence::after(count);
        EXPECT_EQ(sequence.drawn(), count);
        UniformRandomSequence skipped;
        skipped.skip(count);
        EXPECT_EQ(sequence, skipped);
    }
    UniformRandomSequence drawn;
    for (int n = 0; n < 1000; ++n) {
        drawn.next();
    }
    float first, second, third, fourth;
    drawn.next4(first, second, third, fourth);
    EXPECT_EQ(drawn.drawn(), 1004u);
}

// The renderers compute ahead four values at a time: each group must be what four draws give, from any state.
TEST(UniformRandomTest, Next4GivesWhatFourNextGive)
{
    const std::uint64_t starts[] = {0x853c49e6748fea9bull, 0, 1, 0x7fffe0000000000ull, ~std::uint64_t(0)};
    for (const std::uint64_t start : starts) {
        SCOPED_TRACE(testing::Message() << "from state " << std::hex << start);
        ReferencePcg32 reference(start);
        UniformRandomSequence fours(start);
        for (int group = 0; group < 1000; ++group) {
            std::array<float, 4> values{};
            fours.next4(values[0], values[1], values[2], values[3]);
            for (std::size_t k = 0; k < 4; ++k) {
                ASSERT_EQ(values[k], reference.next()) << "group " << group << ", value " << k;
            }
            ASSERT_EQ(fours.state(), reference.state()) << "group " << group;
        }
    }
}

// The products of the renderers assume [0, 1): the bits 0 give 0 exactly, and the largest 24-bit value stays
// below 1 instead of rounding up to it.
TEST(UniformRandomTest, ValuesLieInTheHalfOpenUnitInterval)
{
    struct Case {
        const char* name;
        std::uint64_t state;
        std::uint32_t bits; // PCG32's output from the state
        float value;
    };
    // With the top five bits 0 the output is not rotated; bits 41 to 58 set make bits 27 to 58 of
    // state ^ (state >> 18) all ones.
    const Case cases[] = {
        {"all bits 0", 0, 0, 0.0f},
        {"all bits 1", 0x3ffffull << 41, 0xffffffffu, 1.0f - 0x1p-24f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReferencePcg32 reference(c.state);
        ASSERT_EQ(reference.nextBits(), c.bits);
        UniformRandomSequence sequence(c.state);
        const float value = sequence.next();
        EXPECT_EQ(value, c.value);
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
    }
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
}
