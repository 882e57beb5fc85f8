#pragma once

// Compiled for AVX-512 (foundation), AVX2 and FMA: call only where the processor has them.
void NearCosinesOfAvx512(const double* arguments, double* values, int count);
void NearSinesOfAvx512(const double* arguments, double* values, int count);
