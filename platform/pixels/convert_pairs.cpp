#include "platform/pixels/convert_pairs.h"

#include "platform/pixels/convert_rows.h"

#include <bitset>
#include <cstddef>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixels::pairs {

namespace {

constexpr size_t PairCount = 256 * 256;

// Measured on held pictures at 1920x1080: up to about 21000 distinct pairs
// the pair table converts in 0.6 to 0.8 of the plain way's time, from about
// 31000 on it is slower.
constexpr size_t MostPairs = 26000;

struct PairTable {
    PixelTable from{};
    // Pair a | b << 8 holds pixel a in its low half: in memory, a comes first.
    std::unique_ptr<uint64_t[]> pixels;
};

// A memo, not state: what it holds follows from `from` alone.
PairTable cache;

const uint64_t* PairsOf(const PixelTable& table)
{
    if (cache.pixels && cache.from == table) return cache.pixels.get();
    if (!cache.pixels) cache.pixels = std::make_unique<uint64_t[]>(PairCount);
    uint64_t* out = cache.pixels.get();
    for (size_t second = 0; second < 256; ++second) {
        const uint64_t high = static_cast<uint64_t>(table[second]) << 32;
        for (size_t first = 0; first < 256; ++first) out[second << 8 | first] = high | table[first];
    }
    cache.from = table;
    return out;
}

#if defined(__SSE2__)
// The four pairs of the eight indices in `eight`, first index lowest.
inline void StreamEight(uint32_t* out, const uint64_t* pairs, uint64_t eight)
{
    auto pair = [&](int i) { return static_cast<long long>(pairs[(eight >> (16 * i)) & 0xFFFF]); };
    _mm_stream_si128(reinterpret_cast<__m128i*>(out), _mm_set_epi64x(pair(1), pair(0)));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + 4), _mm_set_epi64x(pair(3), pair(2)));
}
#endif

}  // namespace

void Convert(const uint8_t* src, int srcStride, int width, int height, const PixelTable& table,
             void* dst, int dstPitch)
{
    const uint64_t* pairs = PairsOf(table);
    const uint32_t* lut = table.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows::Source(src, srcStride, y);
        uint32_t* out = rows::Target(dst, dstPitch, y);
        int x = 0;
#if defined(__SSE2__)
        // Streaming stores, as the plain way's, need 16-byte alignment.
        x = rows::LeadIn(in, out, x, width, lut, 16);
        for (; x + 16 <= width; x += 16) {
            uint64_t first, second;
            std::memcpy(&first, in + x, sizeof first);
            std::memcpy(&second, in + x + 8, sizeof second);
            StreamEight(out + x, pairs, first);
            StreamEight(out + x + 8, pairs, second);
        }
#else
        for (; x + 2 <= width; x += 2) {
            const uint64_t two = pairs[in[x] | in[x + 1] << 8];
            std::memcpy(out + x, &two, sizeof two);
        }
#endif
        rows::Tail(in, out, x, width, lut);
    }
#if defined(__SSE2__)
    _mm_sfence();  // streamed stores are visible before the frame is handed on
#endif
}

bool Suit(const uint8_t* screen, int stride, int width, int height)
{
    auto seen = std::make_unique<std::bitset<PairCount>>();
    size_t count = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows::Source(screen, stride, y);
        for (int x = 0; x + 1 < width; x += 2) {
            const size_t pair = static_cast<size_t>(in[x] | in[x + 1] << 8);
            if (seen->test(pair)) continue;
            seen->set(pair);
            if (++count > MostPairs) return false;
        }
    }
    return true;
}

}  // namespace pixels::pairs
