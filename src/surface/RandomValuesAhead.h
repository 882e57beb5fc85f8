#pragma once

#include "surface/UniformRandom.h"

#include <cstdint>
#include <vector>

// Values at fixed distances ahead of a sequence, many at once: each jump is worked out once, and each value then takes
// one multiplication from the sequence's state, apart from the others, so that a loop over them vectorises where the
// processor multiplies 64-bit lanes.
class RandomValuesAhead {
public:
    // distance(n), for n from 0 to count - 1: how many values of a sequence come before the n-th value wanted.
    template<typename Distance>
    RandomValuesAhead(int count, Distance distance)
    {
        for (int n = 0; n < count; ++n) {
            const auto jump = uniform_random_detail::Jump::over(std::uint64_t(distance(n)));
            multipliers_.push_back(jump.multiplier);
            increments_.push_back(jump.increment);
        }
    }

    int count() const { return int(multipliers_.size()); }

    // The first count values wanted, ahead of sequence.
    [[gnu::always_inline]] void valuesOf(UniformRandomSequence sequence, int count, float* values) const
    {
        const std::uint64_t state = sequence.state();
        const std::uint64_t* const multipliers = multipliers_.data();
        const std::uint64_t* const increments = increments_.data();
        for (int n = 0; n < count; ++n) {
            values[n] = UniformRandomSequence(state * multipliers[n] + increments[n]).next();
        }
    }

private:
    std::vector<std::uint64_t> multipliers_;
    std::vector<std::uint64_t> increments_;
};
