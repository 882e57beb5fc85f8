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

inline float UniformRandom()
{
    using namespace uniform_random_detail;
    const std::uint64_t old = state;
    state = old * Multiplier + Increment;
    const auto xorShifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rotation = std::uint32_t(old >> 59u);
    const std::uint32_t bits = (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    // The top 24 bits fill a float's mantissa exactly, so the value is never rounded up to 1.0.
    return float(bits >> 8) * 0x1p-24f;
}

// Back to the state of a fresh process: for tests and tools that must reproduce what a new run draws.
inline void RestartUniformRandom()
{
    uniform_random_detail::state = uniform_random_detail::InitialState;
}
