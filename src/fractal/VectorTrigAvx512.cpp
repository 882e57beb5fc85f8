#include "fractal/VectorTrigAvx512.h"

#include <immintrin.h>
#include <sleef.h>

namespace {
// Eight at a time, the rest through a mask: no lane past count is read or written.
template<typename Function>
void apply(Function function, const double* arguments, double* values, int count)
{
    int n = 0;
    for (; n + 8 <= count; n += 8) {
        _mm512_storeu_pd(values + n, function(_mm512_loadu_pd(arguments + n)));
    }
    if (n < count) {
        const auto rest = __mmask8((1u << (count - n)) - 1u);
        _mm512_mask_storeu_pd(values + n, rest, function(_mm512_maskz_loadu_pd(rest, arguments + n)));
    }
}
}

void NearCosinesOfAvx512(const double* arguments, double* values, int count)
{
    apply([](__m512d x) { return Sleef_cosd8_u35avx512f(x); }, arguments, values, count);
}

void NearSinesOfAvx512(const double* arguments, double* values, int count)
{
    apply([](__m512d x) { return Sleef_sind8_u35avx512f(x); }, arguments, values, count);
}
