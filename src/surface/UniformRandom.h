#pragma once

#include <cstdint>

// One process-wide sequence of single-precision values in [0, 1), PCG32 (XSH RR) from a fixed initial state.
// The program never reseeds it, so the same actions after start give the same pictures in every run.
namespace uniform_random_detail {
inline constexpr std::uint64_t Multiplier = 6364136223846793005ull;
inline constexpr std::uint64_t Increment = 1442695040888963407ull;
inline constexpr std::uint64_t InitialState = 0x853c49e6748fea9bull;
inline std::uint64_t state = InitialState;
}

// The generator as a value: a copy tells the values ahead of the process-wide sequence without drawing them, so
// that a renderer can compute ahead, or on another thread, exactly what the sequence will give.
class UniformRandomSequence {
public:
    constexpr UniformRandomSequence() = default;
    constexpr explicit UniformRandomSequence(std::uint64_t state) : state_(state) {}

    constexpr std::uint64_t state() const { return state_; }

    constexpr float next()
    {
        using namespace uniform_random_detail;
        const std::uint64_t old = state_;
        state_ = old * Multiplier + Increment;
        const auto xorShifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
        const auto rotation = std::uint32_t(old >> 59u);
        const std::uint32_t bits = (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
        // The top 24 bits fill a float's mantissa exactly, so the value is never rounded up to 1.0.
        return float(bits >> 8) * 0x1p-24f;
    }

    // Moves on by count values as if they had been drawn, in about log2(count) steps: the state after n draws is
    // an affine function of the state, and the functions for powers of two are squares of each other.
    constexpr void skip(std::uint64_t count)
    {
        std::uint64_t multiplier = 1;
        std::uint64_t increment = 0;
        std::uint64_t stepMultiplier = uniform_random_detail::Multiplier;
        std::uint64_t stepIncrement = uniform_random_detail::Increment;
        for (; count != 0; count >>= 1) {
            if (count & 1u) {
                multiplier *= stepMultiplier;
                increment = increment * stepMultiplier + stepIncrement;
            }
            stepIncrement = (stepMultiplier + 1) * stepIncrement;
            stepMultiplier *= stepMultiplier;
        }
        state_ = state_ * multiplier + increment;
    }

    friend constexpr bool operator==(UniformRandomSequence, UniformRandomSequence) = default;

private:
    std::uint64_t state_ = uniform_random_detail::InitialState;
};

inline float UniformRandom()
{
    UniformRandomSequence sequence(uniform_random_detail::state);
    const float value = sequence.next();
    uniform_random_detail::state = sequence.state();
    return value;
}

// Where the process-wide sequence stands, and a way to move it on to a point that a copy has reached.
inline UniformRandomSequence CurrentUniformRandom()
{
    return UniformRandomSequence(uniform_random_detail::state);
}

inline void ContinueUniformRandom(UniformRandomSequence from)
{
    uniform_random_detail::state = from.state();
}

// Back to the state of a fresh process: for tests and tools that must reproduce what a new run draws.
inline void RestartUniformRandom()
{
    uniform_random_detail::state = uniform_random_detail::InitialState;
}
