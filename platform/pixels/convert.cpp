#include "platform/pixels/convert.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/pixels/convert_pairs.h"
#include "platform/pixels/convert_rows.h"
#include "platform/pixels/convert_x86.h"

namespace pixels {

namespace {

#if defined(__SSE2__)
// The pixels of the four indices packed in `four`, lowest byte first, written
// to 16-byte aligned `out` with a streaming store.
inline void StreamFour(uint32_t* out, const uint32_t* lut, uint32_t four)
{
    auto pixel = [&](int i) {
        return _mm_cvtsi32_si128(static_cast<int>(lut[(four >> (8 * i)) & 0xFF]));
    };
    const __m128i low = _mm_unpacklo_epi32(pixel(0), pixel(1));
    const __m128i high = _mm_unpacklo_epi32(pixel(2), pixel(3));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(low, high));
}
#endif

void ConvertPlain(const uint8_t* src, int srcStride, int width, int height, const PixelTable& table,
                  void* dst, int dstPitch)
{
    const uint32_t* lut = table.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows::Source(src, srcStride, y);
        uint32_t* out = rows::Target(dst, dstPitch, y);
        int x = 0;
#if defined(__SSE2__)
        // The frame is written once and read by the display server, not by us:
        // streaming stores skip reading the target into the cache first, which
        // saves about a third of the time here. They need 16-byte alignment.
        x = rows::LeadIn(in, out, x, width, lut, 16);
        for (; x + 16 <= width; x += 16) {
            // Sixteen indices in two loads, taken four at a time from 32-bit
            // halves; each pixel goes straight from the table into a vector
            // lane, which costs fewer instructions than inserting lanes.
            uint64_t first, second;
            std::memcpy(&first, in + x, sizeof first);
            std::memcpy(&second, in + x + 8, sizeof second);
            StreamFour(out + x, lut, static_cast<uint32_t>(first));
            StreamFour(out + x + 4, lut, static_cast<uint32_t>(first >> 32));
            StreamFour(out + x + 8, lut, static_cast<uint32_t>(second));
            StreamFour(out + x + 12, lut, static_cast<uint32_t>(second >> 32));
        }
#else
        // Eight at a time: the table loads are independent, so the CPU overlaps them.
        for (; x + 8 <= width; x += 8) {
            out[x + 0] = lut[in[x + 0]];
            out[x + 1] = lut[in[x + 1]];
            out[x + 2] = lut[in[x + 2]];
            out[x + 3] = lut[in[x + 3]];
            out[x + 4] = lut[in[x + 4]];
            out[x + 5] = lut[in[x + 5]];
            out[x + 6] = lut[in[x + 6]];
            out[x + 7] = lut[in[x + 7]];
        }
#endif
        rows::Tail(in, out, x, width, lut);
    }
#if defined(__SSE2__)
    _mm_sfence();  // streamed stores are visible before the frame is handed on
#endif
}

}  // namespace

const char* ConvertPathName(ConvertPath path)
{
    switch (path) {
    case ConvertPath::Plain: return "plain";
    case ConvertPath::Avx2: return "avx2";
    case ConvertPath::Avx512Vbmi: return "avx512vbmi";
    case ConvertPath::Pairs: return "pairs";
    }
    return "?";
}

std::vector<ConvertPath> AvailableConvertPaths()
{
    std::vector<ConvertPath> paths{ConvertPath::Plain, ConvertPath::Pairs};
#if defined(__x86_64__)
    if (x86::HasAvx2()) paths.push_back(ConvertPath::Avx2);
    if (x86::HasAvx512Vbmi()) paths.push_back(ConvertPath::Avx512Vbmi);
#endif
    return paths;
}

namespace {

// Which way is fastest depends on more than the instructions a processor
// has: gathers, for one, are slower than single loads on some processors
// that have them. So each way converts a sample a few times and the fastest
// is kept; it takes well under a millisecond, once. The ways take turns, so
// that a disturbance while the program starts (an interrupt, the display
// server busy with the new window) falls on all of them alike rather than on
// the first one's runs.
ConvertPath FastestPath()
{
    std::vector<ConvertPath> paths = AvailableConvertPaths();
    std::erase(paths, ConvertPath::Pairs);
    if (paths.size() == 1) return paths.front();
    constexpr int Width = 1024, Height = 32, Runs = 5;
    std::vector<uint8_t> sample(Width * Height);
    for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<uint8_t>(i * 131 + i / 7);
    std::vector<uint32_t> out(sample.size() + 16);
    PixelTable table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint32_t>(i) * 0x01030507u;
    std::vector<PathTime> best;
    for (ConvertPath path : paths) best.push_back({path, std::numeric_limits<double>::infinity()});
    for (int run = 0; run < Runs; ++run) {
        for (PathTime& entry : best) {
            const auto start = std::chrono::steady_clock::now();
            ConvertIndexedWith(entry.path, sample.data(), Width, Width, Height, table, out.data(),
                               Width * 4);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            entry.seconds = std::min(entry.seconds, took.count());
        }
    }
    return PickFastest(best);
}

}  // namespace

ConvertPath PickFastest(const std::vector<PathTime>& best)
{
    ConvertPath chosen = ConvertPath::Plain;
    double plain = std::numeric_limits<double>::infinity();
    for (const PathTime& entry : best)
        if (entry.path == ConvertPath::Plain) plain = entry.seconds;
    double chosenTime = plain;
    for (const PathTime& entry : best) {
        if (entry.path == ConvertPath::Plain || entry.seconds > plain * (1 - PickMargin)) continue;
        if (entry.seconds < chosenTime) {
            chosen = entry.path;
            chosenTime = entry.seconds;
        }
    }
    return chosen;
}

ConvertPath ChosenConvertPath()
{
    // A cache, not state: the processor is the same for the whole run.
    static const ConvertPath chosen = FastestPath();
    return chosen;
}

void ConvertIndexedWith(ConvertPath path, const uint8_t* src, int srcStride, int width, int height,
                        const PixelTable& table, void* dst, int dstPitch)
{
    switch (path) {
#if defined(__x86_64__)
    case ConvertPath::Avx2:
        x86::ConvertAvx2(src, srcStride, width, height, table, dst, dstPitch);
        return;
    case ConvertPath::Avx512Vbmi:
        x86::ConvertAvx512Vbmi(src, srcStride, width, height, table, dst, dstPitch);
        return;
#endif
    case ConvertPath::Pairs:
        pairs::Convert(src, srcStride, width, height, table, dst, dstPitch);
        return;
    default: ConvertPlain(src, srcStride, width, height, table, dst, dstPitch); return;
    }
}

void ConvertIndexed(const uint8_t* src, int srcStride, int width, int height,
                    const PixelTable& table, void* dst, int dstPitch)
{
    ConvertIndexedWith(ChosenConvertPath(), src, srcStride, width, height, table, dst, dstPitch);
}

void ConvertRegion(const uint8_t* screen, int screenWidth, int screenHeight, int left, int top,
                   const PixelTable& table, uint32_t outside, void* dst, int dstPitch, int width,
                   int height, ConvertPath path)
{
    // The block's columns and rows that lie on the screen, in block coordinates.
    const int x0 = std::clamp(-left, 0, width), x1 = std::clamp(screenWidth - left, x0, width);
    const int y0 = std::clamp(-top, 0, height), y1 = std::clamp(screenHeight - top, y0, height);
    auto row = [&](int y) { return rows::Target(dst, dstPitch, y); };
    if (x0 < x1 && y0 < y1) {
        const uint8_t* from =
            screen + static_cast<std::ptrdiff_t>(top + y0) * screenWidth + (left + x0);
        ConvertIndexedWith(path, from, screenWidth, x1 - x0, y1 - y0, table, row(y0) + x0,
                           dstPitch);
    }
    for (int y = 0; y < height; ++y) {
        uint32_t* out = row(y);
        if (y < y0 || y >= y1 || x0 >= x1) {
            std::fill(out, out + width, outside);
            continue;
        }
        std::fill(out, out + x0, outside);
        std::fill(out + x1, out + width, outside);
    }
}

bool PairsSuit(const uint8_t* src, int stride, int width, int height)
{
    return pairs::Suit(src, stride, width, height);
}

}  // namespace pixels
