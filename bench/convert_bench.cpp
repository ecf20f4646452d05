// Speed of turning the 8-bit screen into 32-bit pixels, by every way this
// processor has, at 1920x1080 and 3840x2160, of random indices (/0) and of
// smooth waves (/1, as most pictures are: few neighbouring pairs); and
// writing the pixels alone, the floor any way can reach.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/pixels/convert.h"

namespace {

using pixels::ConvertPath;

// Holds one benchmark's input and output. Filling from a fixed seed gives every path of the same
// size the same indices and colours, so their times compare.
struct Frame {
    int width, height;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> pixels;
    pixels::PixelTable table{};
    Frame(int w, int h, bool smooth = false)
        : width(w),
          height(h),
          indices(static_cast<size_t>(w) * h),
          pixels(static_cast<size_t>(w) * h + 16)
    {
        std::mt19937 random(1);
        for (uint8_t& i : indices) i = static_cast<uint8_t>(random());
        for (uint32_t& p : table) p = static_cast<uint32_t>(random());
        if (!smooth) return;
        // Overwrites the random indices only after the table is drawn, so smooth and random frames
        // of one size share their colours. The index grows by one every three columns and every
        // two rows: x = 9, y = 4 gives 3 + 2 = 5. The remainder keeps it within 0 to 234.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                indices[static_cast<size_t>(y) * w + x] =
                    static_cast<uint8_t>((x / 3 + y / 2) % 235);
    }
};

void SetBytes(benchmark::State& state, const Frame& frame)
{
    // Counts output bytes, four per pixel: 1920x1080 makes 8,294,400 an iteration. The 64-bit cast
    // comes first so that the product does not overflow an int.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * frame.width * frame.height *
                            4);
}

void BM_Convert(benchmark::State& state, ConvertPath path)
{
    Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                state.range(2) != 0);
    for (auto _ : state) {
        pixels::ConvertIndexedWith(path, frame.indices.data(), frame.width, frame.width,
                                   frame.height, frame.table, frame.pixels.data(), frame.width * 4);
        // Together these two calls make the written pixels count as observed; without them the
        // compiler could drop the stores.
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, frame);
    if (path == pixels::ChosenConvertPath()) state.SetLabel("chosen");
}

void BM_WritePixelsOnly(benchmark::State& state)
{
    Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::memset(frame.pixels.data(), static_cast<int>(state.iterations() & 0xFF),
                    frame.pixels.size() * 4);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, frame);
}
BENCHMARK(BM_WritePixelsOnly)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

// The paths are known only at run time, so initialising this constant registers one benchmark for
// each, before main runs them.
const bool registered = [] {
    for (ConvertPath path : pixels::AvailableConvertPaths()) {
        benchmark::RegisterBenchmark(
            (std::string("BM_Convert/") + pixels::ConvertPathName(path)).c_str(), BM_Convert, path)
            ->Args({1920, 1080, 0})
            ->Args({1920, 1080, 1})
            ->Args({3840, 2160, 0})
            ->Args({3840, 2160, 1})
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
