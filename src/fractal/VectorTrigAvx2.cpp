/*
 * Computes cosines and sines for arrays of doubles, four at a time, by passing a SLEEF kernel as a
 * lambda to one shared loop. The plain functions use kernels with an error bound of 1.0 ULP, the
 * Near ones 3.5 ULP.
 */
#include "fractal/VectorTrigAvx2.h"

#include <immintrin.h>
#include <sleef.h>

namespace {
template<typename Function>
void apply(Function function, const double* arguments, double* values, int count)
{
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        _mm256_storeu_pd(values + n, function(_mm256_loadu_pd(arguments + n)));
    }
    // The last one to three values go through a vector padded with zeros, so nothing past count is
    // read or written: with count 6, k runs over 4 and 5.
    if (n < count) {
        double in[4] = {0.0, 0.0, 0.0, 0.0};
        double out[4];
        for (int k = n; k < count; ++k) {
            in[k - n] = arguments[k];
        }
        _mm256_storeu_pd(out, function(_mm256_loadu_pd(in)));
        for (int k = n; k < count; ++k) {
            values[k] = out[k - n];
        }
    }
}
}

void CosinesOfAvx2(const double* arguments, double* values, int count)
{
    apply([](__m256d x) { return Sleef_cosd4_u10avx2(x); }, arguments, values, count);
}

void SinesOfAvx2(const double* arguments, double* values, int count)
{
    apply([](__m256d x) { return Sleef_sind4_u10avx2(x); }, arguments, values, count);
}

void NearCosinesOfAvx2(const double* arguments, double* values, int count)
{
    apply([](__m256d x) { return Sleef_cosd4_u35avx2(x); }, arguments, values, count);
}

void NearSinesOfAvx2(const double* arguments, double* values, int count)
{
    apply([](__m256d x) { return Sleef_sind4_u35avx2(x); }, arguments, values, count);
}
