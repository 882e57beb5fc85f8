/*
 * Chooses at run time, by what the processor supports, which implementation fills the array of
 * values. The exact pair has an AVX2 path and a standard library loop; the near pair tries AVX-512
 * first, then AVX2, and otherwise hands over to the exact pair.
 */
#include "fractal/VectorTrig.h"

#include "fractal/VectorTrigAvx2.h"
#include "fractal/VectorTrigAvx512.h"

#include <cmath>

namespace {
bool hasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    // Asked once, at the first call, and kept; initialising a local static is thread-safe. Both
    // features must be present for the AVX2 path.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
#else
    return false;
#endif
}

bool hasAvx512()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = hasAvx2() && __builtin_cpu_supports("avx512f");
    return has;
#else
    return false;
#endif
}
}

void CosinesOf(const double* arguments, double* values, int count)
{
    if (hasAvx2()) {
        CosinesOfAvx2(arguments, values, count);
        return;
    }
    for (int n = 0; n < count; ++n) {
        values[n] = std::cos(arguments[n]);
    }
}

void SinesOf(const double* arguments, double* values, int count)
{
    if (hasAvx2()) {
        SinesOfAvx2(arguments, values, count);
        return;
    }
    for (int n = 0; n < count; ++n) {
        values[n] = std::sin(arguments[n]);
    }
}

void NearCosinesOf(const double* arguments, double* values, int count)
{
    if (hasAvx512()) {
        NearCosinesOfAvx512(arguments, values, count);
    } else if (hasAvx2()) {
        NearCosinesOfAvx2(arguments, values, count);
    } else {
        // Without AVX2 this ends in std::cos, so near and exact values are then the same.
        CosinesOf(arguments, values, count);
    }
}

void NearSinesOf(const double* arguments, double* values, int count)
{
    if (hasAvx512()) {
        NearSinesOfAvx512(arguments, values, count);
    } else if (hasAvx2()) {
        NearSinesOfAvx2(arguments, values, count);
    } else {
        SinesOf(arguments, values, count);
    }
}
