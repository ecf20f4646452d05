// A third of four 32-bit integers at once, truncated toward zero as integer
// division is, for the smoothing of the wave tables.
//
// Every |x| <= 3 * 32768 is exact as a float, and 1/3 rounded to a float lies
// above 1/3 by less than 2^-25 of it. For x = 3n the product is n(1 + d) with
// d < 2^-25, which rounds to n; otherwise x / 3 lies at least 1/3 from an
// integer, far beyond the product's error, so truncation gives x / 3. The
// tests check every such x.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

inline __m128i VectorThird(__m128i sum)
{
    return _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(sum), _mm_set1_ps(1.0f / 3.0f)));
}
#endif
#if defined(__x86_64__)
#include <immintrin.h>

// The same for eight integers, on processors with AVX2.
__attribute__((target("avx2"))) inline __m256i VectorThird(__m256i sum)
{
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), _mm256_set1_ps(1.0f / 3.0f)));
}
#endif
