#pragma once

// Cosines and sines of arrays of doubles, four at a time with SLEEF's 1-ulp functions where the processor has
// AVX2 and FMA, else with std::cos and std::sin. Either may differ from the other in the last bit: the iceberg
// uses them only for the ripples of its reflection's colour.
void CosinesOf(const double* arguments, double* values, int count);
void SinesOf(const double* arguments, double* values, int count);

// The same within NearTrigError of them, and two to four times faster (SLEEF's 3.5-ulp functions, eight at a time
// where the processor has AVX-512): for values that are rounded afterwards, where the caller takes CosinesOf and
// SinesOf again wherever the rounding could go either way. Where the processor has no AVX2, they are CosinesOf and
// SinesOf.
void NearCosinesOf(const double* arguments, double* values, int count);
void NearSinesOf(const double* arguments, double* values, int count);
// A thousand times the 4.5 ulp that the two sets of functions may differ by, for |value| <= 1.
constexpr double NearTrigError = 1e-12;
