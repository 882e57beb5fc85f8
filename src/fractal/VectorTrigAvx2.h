#pragma once

// Compiled for AVX2 and FMA: call only where the processor has both.
void CosinesOfAvx2(const double* arguments, double* values, int count);
void SinesOfAvx2(const double* arguments, double* values, int count);
void NearCosinesOfAvx2(const double* arguments, double* values, int count);
void NearSinesOfAvx2(const double* arguments, double* values, int count);
