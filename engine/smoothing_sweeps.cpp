#include "engine/smoothing_sweeps.h"

#if defined(__SSE2__)

#include <algorithm>
#include <iterator>

#include "engine/vector_third.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace smoothing {

namespace {

constexpr int MaxPasses = 32;

// A sweep between its steps: each pass's value of the last step, and the value
// of the pass below a step earlier. Lanes past the last pass compute values
// nobody reads: a pass reads only the passes below it.
struct Sweep {
    int16_t* entry;
    int upper;
    int passes;
    int lag;  // the last pass's distance above pass 0
    int32_t bottom;
    int32_t top;
    alignas(32) int32_t last[MaxPasses];
    alignas(32) int32_t before[MaxPasses];
};

// A step with pass 0 at entry `first`, near the ends: a pass above upper has
// not begun and holds the entry above upper, one below 1 holds entry 0.
// Only passes that have begun or have just finished change: above the
// lowest pass yet to begin every pass holds the entry above upper, below the
// lowest still running or just done every pass holds entry 0.
void EdgeStep(Sweep& s, int first)
{
    const int lastBegun = first <= s.upper ? (s.upper - first) / 2 : -1;
    const int high = std::min(s.passes - 1, lastBegun + 1);
    const int low = first >= 0 ? 0 : (1 - first) / 2;
    int32_t below = low > 0 ? s.last[low - 1] : first >= 1 ? s.entry[first - 1] : s.bottom;
    for (int k = low; k <= high; ++k) {
        const int at = first + 2 * k;
        const int32_t was = s.last[k];
        s.last[k] = at > s.upper ? s.top
                    : at < 1     ? s.bottom
                                 : (s.last[k] + s.before[k] + below) / 3;
        s.before[k] = below;
        below = was;
    }
    const int end = first + s.lag;
    if (end >= 1 && end <= s.upper) s.entry[end] = static_cast<int16_t>(s.last[s.passes - 1]);
}

// Edge steps near the top, `inner` for the steps with every pass inside
// 1..upper (down to pass 0 at entry 1), edge steps near the bottom. Only the
// last pass stores its entries, once nothing reads the old ones.
// NOLINTNEXTLINE(readability-non-const-parameter): written through the sweep it starts
void Run(int16_t* entry, int upper, int passes, void (*inner)(Sweep&, int))
{
    if (upper < 1 || passes < 1) return;
    Sweep s{entry, upper, passes, 2 * (passes - 1), entry[0], entry[upper + 1], {}, {}};
    std::fill(std::begin(s.last), std::end(s.last), s.top);
    std::fill(std::begin(s.before), std::end(s.before), s.top);
    int first = upper + 1;
    for (; first + s.lag > upper && first >= 1; --first) EdgeStep(s, first);
    if (first >= 1) {
        inner(s, first);
        first = 0;
    }
    for (; first + s.lag >= 1; --first) EdgeStep(s, first);
}

constexpr int Sse2Lanes = 4;

template <int Vectors>
void Sse2Inner(Sweep& s, int first)
{
    __m128i value[Vectors];
    __m128i previous[Vectors];
    for (int v = 0; v < Vectors; ++v) {
        value[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(s.last + v * Sse2Lanes));
        previous[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(s.before + v * Sse2Lanes));
    }
    int16_t* entry = s.entry;
    const int lag = s.lag;
    const int lane = (s.passes - 1) % Sse2Lanes;  // the last pass's, in the last vector
    alignas(16) int32_t out[Sse2Lanes];
    for (; first >= 1; --first) {
        __m128i carry = _mm_cvtsi32_si128(entry[first - 1]);
        for (int v = 0; v < Vectors; ++v) {
            const __m128i below = _mm_or_si128(_mm_slli_si128(value[v], 4), carry);
            carry = _mm_srli_si128(value[v], 12);
            value[v] = VectorThird(_mm_add_epi32(_mm_add_epi32(value[v], previous[v]), below));
            previous[v] = below;
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(out), value[Vectors - 1]);
        entry[first + lag] = static_cast<int16_t>(out[lane]);
    }
    for (int v = 0; v < Vectors; ++v) {
        _mm_store_si128(reinterpret_cast<__m128i*>(s.last + v * Sse2Lanes), value[v]);
        _mm_store_si128(reinterpret_cast<__m128i*>(s.before + v * Sse2Lanes), previous[v]);
    }
}

#if defined(__x86_64__)
constexpr int Avx2Lanes = 8;

// As Sse2Inner, eight passes a vector: a vector's lanes turned up by one give
// each pass the one below, the lowest taking the last lane of the vector below.
template <int Vectors>
__attribute__((target("avx2"))) void Avx2Inner(Sweep& s, int first)
{
    __m256i value[Vectors];
    __m256i previous[Vectors];
    for (int v = 0; v < Vectors; ++v) {
        value[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(s.last + v * Avx2Lanes));
        previous[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(s.before + v * Avx2Lanes));
    }
    int16_t* entry = s.entry;
    const int lag = s.lag;
    // The last pass's lane, turned down to the lowest.
    const __m256i pick = _mm256_set1_epi32((s.passes - 1) % Avx2Lanes);
    const __m256i up = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
    for (; first >= 1; --first) {
        __m256i carry = _mm256_set1_epi32(entry[first - 1]);
        for (int v = 0; v < Vectors; ++v) {
            const __m256i turned = _mm256_permutevar8x32_epi32(value[v], up);
            const __m256i below = _mm256_blend_epi32(turned, carry, 0x01);
            carry = turned;
            const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(value[v], previous[v]), below);
            value[v] = VectorThird(sum);
            previous[v] = below;
        }
        entry[first + lag] = static_cast<int16_t>(
            _mm256_cvtsi256_si32(_mm256_permutevar8x32_epi32(value[Vectors - 1], pick)));
    }
    for (int v = 0; v < Vectors; ++v) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(s.last + v * Avx2Lanes), value[v]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(s.before + v * Avx2Lanes), previous[v]);
    }
}
#endif

}  // namespace

void Sse2Sweep(int16_t* entry, int upper, int passes)
{
    static constexpr void (*inner[])(Sweep&, int) = {Sse2Inner<1>, Sse2Inner<2>, Sse2Inner<3>,
                                                     Sse2Inner<4>};
    passes = std::clamp(passes, 0, Sse2Passes);
    if (passes > 0) Run(entry, upper, passes, inner[(passes - 1) / Sse2Lanes]);
}

#if defined(__x86_64__)
// What the processor has is read where the runtime keeps it.
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

void Avx2Sweep(int16_t* entry, int upper, int passes)
{
    static constexpr void (*inner[])(Sweep&, int) = {Avx2Inner<1>, Avx2Inner<2>, Avx2Inner<3>,
                                                     Avx2Inner<4>};
    passes = std::clamp(passes, 0, Avx2Passes);
    if (passes > 0) Run(entry, upper, passes, inner[(passes - 1) / Avx2Lanes]);
}
#endif

}  // namespace smoothing

#endif
