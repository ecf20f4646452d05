// A minute of holding a finished image in process, at 1920x1080 and
// 3840x2160, Rate 38 and Rate 100: the saver's timer wakes every 16 ms as on
// the real display, and every change of the screen is converted into 32-bit
// pixels as the SDL backend does when it presents (colours-only changes at
// most every 33 ms, through the pair table when the picture suits it). Counters split the minute's
// CPU time between the frame steps of the wakes and the conversion; what the X server does is not
// in it (tests/xvfb/cost_figures.sh measures that).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drawing/display.h"
#include "platform/pixels/convert.h"
#include "platform/pixels/pacing.h"
#include "platform/pixels/painter.h"
#include "tools/render_session.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_HeldMinute(benchmark::State& state)
{
    const auto width = static_cast<int16_t>(state.range(0));
    const auto height = static_cast<int16_t>(state.range(1));
    const int rate = static_cast<int>(state.range(2));
    const std::string settings = "/tmp/orvane-bench-held" + std::to_string(rate) + ".ini";
    std::ofstream(settings) << "[Screen Saver.Orvane]\nDelay=1000\nRate=" << rate << "\n";
    constexpr uint64_t Tick = 16, Hold = 60000;
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
    pixels::PixelTable table{};

    double stepSeconds = 0, convertSeconds = 0;
    uint64_t conversions = 0, wakes = 0;
    bool pairs = false;
    for (auto _ : state) {
        RenderSetup setup;
        setup.width = width;
        setup.height = height;
        setup.start = 1000;
        setup.iniFile = settings;
        StartRender(setup);
        // The first image is done well within this; from there on it is held.
        const uint64_t held = 20000;
        RenderUntil(held);
        uint64_t pixels = display::PixelVersion(), palette = display::PaletteVersion();
        pairs = pixels::PairsSuit(display::Pixels().data(), width, width, height);
        // The backends' pacing, in microseconds: the held picture's first
        // frame shown as the hold begins.
        pixels::Pacer pacer;
        pacer.Shown(held * 1000);
        auto convert = [&](uint64_t at) {
            const auto start = Clock::now();
            const auto& colours = display::SystemPalette();
            for (int i = 0; i < 256; ++i)
                table[i] = pixels::PixelOf(colours[i], {.opaque = 0xFF000000u});
            const bool still = display::PixelVersion() == pixels;
            pixels::ConvertRegion(
                display::Pixels().data(), width, height, 0, 0, table, 0, frame.data(), width * 4,
                width, height,
                still && pairs ? pixels::ConvertPath::Pairs : pixels::ChosenConvertPath());
            convertSeconds += Seconds(Clock::now() - start);
            ++conversions;
            pacer.Shown(at * 1000);
            pixels = display::PixelVersion();
            palette = display::PaletteVersion();
        };
        for (uint64_t t = held + Tick; t <= held + Hold; t += Tick) {
            if (const auto owedAt = pacer.OwedAt(); owedAt && *owedAt <= t * 1000)
                convert(*owedAt / 1000);
            const auto start = Clock::now();
            RenderUntil(t);
            stepSeconds += Seconds(Clock::now() - start);
            ++wakes;
            const bool changed =
                display::PixelVersion() != pixels || display::PaletteVersion() != palette;
            if (changed && pacer.MayShow(display::PixelVersion() == pixels, t * 1000)) convert(t);
        }
        EndRender();
    }
    const double minutes = static_cast<double>(state.iterations());
    state.counters["wakes"] = static_cast<double>(wakes) / minutes;
    state.counters["conversions"] = static_cast<double>(conversions) / minutes;
    state.counters["pairs"] = pairs ? 1 : 0;  // the picture suits the pair table
    // CPU seconds per second of holding.
    state.counters["steps_cpu"] = stepSeconds / minutes / 60;
    state.counters["convert_cpu"] = convertSeconds / minutes / 60;
}
BENCHMARK(BM_HeldMinute)
    ->Args({1920, 1080, 38})
    ->Args({1920, 1080, 100})
    ->Args({3840, 2160, 38})
    ->Args({3840, 2160, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
