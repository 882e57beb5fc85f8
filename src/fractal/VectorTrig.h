#pragma once

// Cosines and sines of arrays of doubles, four at a time with SLEEF's 1-ulp functions where the processor has
// AVX2 and FMA, else with std::cos and std::sin. Either may differ from the other in the last bit: the iceberg
// uses them only for the ripples of its reflection's colour.
void CosinesOf(const double* arguments, double* values, int count);
void SinesOf(const double* arguments, double* values, int count);
