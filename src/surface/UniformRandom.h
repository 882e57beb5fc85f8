#pragma once

#include <cstdint>

// Sequences of single-precision values in [0, 1), PCG32 (XSH RR) from a fixed initial state. The program never
// reseeds them, so the same actions after start give the same pictures in every run.
namespace uniform_random_detail {
inline constexpr std::uint64_t Multiplier = 6364136223846793005ull;
inline constexpr std::uint64_t Increment = 1442695040888963407ull;
inline constexpr std::uint64_t InitialState = 0x853c49e6748fea9bull;

// The state after n draws is an affine function of the state; the functions for powers of two are squares of each
// other, so any n takes about log2(n) steps.
struct Jump {
    std::uint64_t multiplier;
    std::uint64_t increment;

    static constexpr Jump over(std::uint64_t count)
    {
        Jump jump{1, 0};
        Jump power{Multiplier, Increment};
        for (; count != 0; count >>= 1) {
            if (count & 1u) {
                jump = {jump.multiplier * power.multiplier, jump.increment * power.multiplier + power.increment};
            }
            power = {power.multiplier * power.multiplier, (power.multiplier + 1) * power.increment};
        }
        return jump;
    }
};
inline constexpr Jump Ahead1 = Jump::over(1);
inline constexpr Jump Ahead2 = Jump::over(2);
inline constexpr Jump Ahead3 = Jump::over(3);
inline constexpr Jump Ahead4 = Jump::over(4);
}

// A jump over a fixed count of values, worked out once for a sequence that skips that count again and again.
class RandomSkip {
public:
    constexpr explicit RandomSkip(std::uint64_t count)
        : jump_(uniform_random_detail::Jump::over(count))
    {
    }

private:
    friend class UniformRandomSequence;
    uniform_random_detail::Jump jump_;
};

// The generator as a value: a copy tells the values ahead of a sequence without drawing them, and skip() jumps
// over a column's values, so that columns are computed ahead, on other threads, exactly as the sequence gives them.
class UniformRandomSequence {
public:
    constexpr UniformRandomSequence() = default;
    constexpr explicit UniformRandomSequence(std::uint64_t state)
        : state_(state)
    {
    }

    constexpr std::uint64_t state() const { return state_; }

    constexpr float next()
    {
        const std::uint64_t old = state_;
        state_ = old * uniform_random_detail::Multiplier + uniform_random_detail::Increment;
        return valueOf(old);
    }

    // The next four values, the same as four calls of next(). Each state follows from the first by its own
    // multiplication instead of from the one before, so the four are computed side by side.
    constexpr void next4(float& first, float& second, float& third, float& fourth)
    {
        using namespace uniform_random_detail;
        const std::uint64_t old = state_;
        first = valueOf(old);
        second = valueOf(old * Ahead1.multiplier + Ahead1.increment);
        third = valueOf(old * Ahead2.multiplier + Ahead2.increment);
        fourth = valueOf(old * Ahead3.multiplier + Ahead3.increment);
        state_ = old * Ahead4.multiplier + Ahead4.increment;
    }

    // Moves on by count values as if they had been drawn, in about log2(count) steps.
    constexpr void skip(std::uint64_t count)
    {
        const uniform_random_detail::Jump jump = uniform_random_detail::Jump::over(count);
        state_ = state_ * jump.multiplier + jump.increment;
    }

    // The same as skip(count) for the count the jump was made for, in one step.
    constexpr void skip(const RandomSkip& ahead) { state_ = state_ * ahead.jump_.multiplier + ahead.jump_.increment; }

    // The sequence of a fresh process after count values, and back: how many values were drawn to reach this one.
    static constexpr UniformRandomSequence after(std::uint64_t count)
    {
        UniformRandomSequence sequence;
        sequence.skip(count);
        return sequence;
    }

    constexpr std::uint64_t drawn() const
    {
        // The state after n draws agrees with the initial state's successors in its lowest bits first: bit b of the
        // state depends only on bits 0 to b of n, so n is found bit by bit, jumping 2^b values wherever they differ.
        using namespace uniform_random_detail;
        std::uint64_t state = InitialState;
        std::uint64_t multiplier = Multiplier;
        std::uint64_t increment = Increment;
        std::uint64_t count = 0;
        for (std::uint64_t bit = 1; bit != 0 && state != state_; bit <<= 1) {
            if ((state & bit) != (state_ & bit)) {
                state = state * multiplier + increment;
                count |= bit;
            }
            increment = (multiplier + 1) * increment;
            multiplier *= multiplier;
        }
        return count;
    }

    friend constexpr bool operator==(UniformRandomSequence, UniformRandomSequence) = default;

private:
    static constexpr float valueOf(std::uint64_t state)
    {
        const auto xorShifted = std::uint32_t(((state >> 18u) ^ state) >> 27u);
        const auto rotation = std::uint32_t(state >> 59u);
        const std::uint32_t bits = (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
        // The top 24 bits fill a float's mantissa exactly, so the value is never rounded up to 1.0.
        return float(bits >> 8) * 0x1p-24f;
    }

    std::uint64_t state_ = uniform_random_detail::InitialState;
};

// The one sequence of the process, which the window draws with. Renderers take the sequence they continue as an
// argument, so that a poster or a test can draw with its own.
inline UniformRandomSequence& ProcessUniformRandom()
{
    static UniformRandomSequence sequence;
    return sequence;
}

// The next value of the process-wide sequence.
inline float UniformRandom()
{
    return ProcessUniformRandom().next();
}

// Back to the state of a fresh process: for tests and tools that must reproduce what a new run draws.
inline void RestartUniformRandom()
{
    ProcessUniformRandom() = UniformRandomSequence();
}
