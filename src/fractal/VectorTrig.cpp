#include "fractal/VectorTrig.h"

#include "fractal/VectorTrigAvx2.h"

#include <cmath>

namespace {
bool hasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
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
