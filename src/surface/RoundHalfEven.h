#pragma once

#include <cstdint>

// Nearest integer, ties to even (2.5 gives 2, 3.5 gives 4), as every colour channel is rounded.
// The renderers stay far inside 16 bits; the clamp only keeps any other input, NaN included, defined.
inline std::int16_t RoundHalfEven(double value)
{
    if (!(value > -32768.5)) {
        return value != value ? std::int16_t(0) : std::int16_t(-32768);
    }
    if (value >= 32767.5) {
        return std::int16_t(32767);
    }
    // Adding 1.5 * 2^52 leaves no bits for a fraction (|value| < 2^51 here), so the sum is rounded to an integer in
    // the current mode, which the program leaves at its default: to nearest, ties to even. The same result as
    // std::nearbyint, which without SSE4.1 is a library call, at the cost of two additions.
    constexpr double Shift = 0x1.8p52;
    return static_cast<std::int16_t>((value + Shift) - Shift);
}
