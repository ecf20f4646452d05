#include "platform/pixels/convert_x86.h"

#include "platform/pixels/convert_rows.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace pixels::x86 {

using rows::LeadIn;
using rows::Tail;

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

bool HasAvx512Vbmi()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

// The frame is written once and read by the display server, not by us: the
// streaming stores skip reading the target into the cache first.
__attribute__((target("avx2"))) void ConvertAvx2(const uint8_t* src, int srcStride, int width,
                                                 int height, const PixelTable& table, void* dst,
                                                 int dstPitch)
{
    const uint32_t* lut = table.data();
    const int* base = reinterpret_cast<const int*>(lut);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows::Source(src, srcStride, y);
        uint32_t* out = rows::Target(dst, dstPitch, y);
        int x = LeadIn(in, out, 0, width, lut, 32);
        for (; x + 16 <= width; x += 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            const __m256i low = _mm256_cvtepu8_epi32(sixteen);
            const __m256i high = _mm256_cvtepu8_epi32(_mm_srli_si128(sixteen, 8));
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x),
                                _mm256_i32gather_epi32(base, low, 4));
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x + 8),
                                _mm256_i32gather_epi32(base, high, 4));
        }
        Tail(in, out, x, width, lut);
    }
    _mm_sfence();  // streamed stores are visible before the frame is handed on
}

// The table split into its four byte channels, each 256 bytes in four
// registers. vpermi2b looks up 128 entries of a channel at once (index bit 6
// picks the register of the pair); bit 7 then picks between the two halves.
// The four channel vectors are interleaved back into pixels with unpacks,
// which work inside 128-bit lanes: output register k, lane L receives the
// input bytes 16L + 4k .. 16L + 4k + 3. Permuting the 64 indices first (byte
// 16L + 4k + j takes index 16k + 4L + j) makes register k hold pixels
// 16k .. 16k + 15 in order.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ConvertAvx512Vbmi(
    const uint8_t* src, int srcStride, int width, int height, const PixelTable& table, void* dst,
    int dstPitch)
{
    alignas(64) uint8_t channels[4][256];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 4; ++c) channels[c][i] = static_cast<uint8_t>(table[i] >> (8 * c));
    __m512i quarter[4][4];
    for (int c = 0; c < 4; ++c)
        for (int q = 0; q < 4; ++q) quarter[c][q] = _mm512_load_si512(channels[c] + 64 * q);
    alignas(64) uint8_t order[64];
    for (int p = 0; p < 64; ++p) {
        const int lane = p / 16, k = (p / 4) % 4, j = p % 4;
        order[p] = static_cast<uint8_t>(16 * k + 4 * lane + j);
    }
    const __m512i reorder = _mm512_load_si512(order);

    const uint32_t* lut = table.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows::Source(src, srcStride, y);
        uint32_t* out = rows::Target(dst, dstPitch, y);
        int x = LeadIn(in, out, 0, width, lut, 64);
        for (; x + 64 <= width; x += 64) {
            // The all-ones zero-masking form: the same instruction, and it keeps
            // GCC 12 from warning about the unmasked form's undefined source.
            const __m512i index =
                _mm512_maskz_permutexvar_epi8(~__mmask64{0}, reorder, _mm512_loadu_si512(in + x));
            const __mmask64 upper = _mm512_movepi8_mask(index);
            __m512i channel[4];
            for (int c = 0; c < 4; ++c) {
                const __m512i low = _mm512_permutex2var_epi8(quarter[c][0], index, quarter[c][1]);
                const __m512i high = _mm512_permutex2var_epi8(quarter[c][2], index, quarter[c][3]);
                channel[c] = _mm512_mask_blend_epi8(upper, low, high);
            }
            const __m512i firstLow = _mm512_unpacklo_epi8(channel[0], channel[1]);
            const __m512i firstHigh = _mm512_unpackhi_epi8(channel[0], channel[1]);
            const __m512i secondLow = _mm512_unpacklo_epi8(channel[2], channel[3]);
            const __m512i secondHigh = _mm512_unpackhi_epi8(channel[2], channel[3]);
            auto* to = reinterpret_cast<__m512i*>(out + x);
            _mm512_stream_si512(to + 0, _mm512_unpacklo_epi16(firstLow, secondLow));
            _mm512_stream_si512(to + 1, _mm512_unpackhi_epi16(firstLow, secondLow));
            _mm512_stream_si512(to + 2, _mm512_unpacklo_epi16(firstHigh, secondHigh));
            _mm512_stream_si512(to + 3, _mm512_unpackhi_epi16(firstHigh, secondHigh));
        }
        Tail(in, out, x, width, lut);
    }
    _mm_sfence();
}

}  // namespace pixels::x86

#endif
