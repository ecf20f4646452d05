// Speed of the engine's hot paths at 1920x1080 with 30 waves, and of a whole
// headless run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/cycle_palette.h"
#include "engine/image_profiles.h"
#include "engine/palette_animation.h"
#include "engine/pattern_types.h"
#include "engine/picture.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/wave_tables.h"
#include "saver/display_surface.h"
#include "tools/render_session.h"

namespace {

std::string SettingsFile(const std::string& name, const std::string& lines)
{
    const std::string path = "/tmp/orvane-bench-" + name + ".ini";
    std::ofstream(path) << "[Screen Saver.Orvane]\n" << lines;
    return path;
}

// The picture of a saver started on a headless 1920x1080 screen.
Picture& StartFullHd(const std::string& settings)
{
    RenderSetup setup;
    setup.width = 1920;
    setup.height = 1080;
    setup.start = 1000;
    setup.iniFile = settings;
    StartRender(setup);
    return *DisplaySurface.picture;
}

// Every row of the three passes, as the frame step composes them.
void ComposeWholeImage(Picture& picture)
{
    for (const uint16_t block : std::initializer_list<uint16_t>{16, 8, 1}) {
        for (uint32_t row = 0; row <= picture.ImageState.maxY; row += block) {
            picture.ImageState.currentRow = static_cast<uint16_t>(row);
            ComposeScanline(picture);
        }
    }
}

void BM_ComposeImage(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    Picture& picture = StartFullHd(SettingsFile("type" + std::to_string(type),
                                                "Waves=30\nType=" + std::to_string(type) + "\n"));
    for (auto _ : state) {
        ComposeWholeImage(picture);
        benchmark::DoNotOptimize(picture.ImageState.scanline[0]);
    }
    EndRender();
}
BENCHMARK(BM_ComposeImage)->DenseRange(0, 19)->Unit(benchmark::kMillisecond);

void BM_StartNewImage(benchmark::State& state)
{
    Picture& picture = StartFullHd(SettingsFile("random30", "Waves=30\nType=20\n"));
    for (auto _ : state) StartNewImage(picture, 1000);
    EndRender();
}
BENCHMARK(BM_StartNewImage)->Unit(benchmark::kMillisecond);

void BM_OrdinaryPaletteTick(benchmark::State& state)
{
    Picture& picture = StartFullHd(SettingsFile("tick", "Waves=30\nEffect=2\nShifted=1\n"));
    CyclePalette* palette = &picture.palette;
    palette->renewAt = 0xFFFFFFFFu;  // no renewal due
    palette->frozen = 0;
    for (auto _ : state) PaletteTick(picture, 1000);
    EndRender();
}
BENCHMARK(BM_OrdinaryPaletteTick)->Unit(benchmark::kMicrosecond);

// The same tick with its entries handed to the display's palette, as the saver
// shows each one.
void BM_ShownPaletteTick(benchmark::State& state)
{
    Picture& picture = StartFullHd(SettingsFile("tick", "Waves=30\nEffect=2\nShifted=1\n"));
    CyclePalette* palette = &picture.palette;
    palette->renewAt = 0xFFFFFFFFu;  // no renewal due
    palette->frozen = 0;
    for (auto _ : state) {
        PaletteTick(picture, 1000);
        ShowFrameStep();
    }
    EndRender();
}
BENCHMARK(BM_ShownPaletteTick)->Unit(benchmark::kMicrosecond);

// A generator state whose next wave table is the smoothed-levels kind with the
// most coarse spikes and smoothing passes: the slowest renewal there is.
uint32_t SlowestRenewalState()
{
    for (uint32_t state = 1;; ++state) {
        RandomState random{state};
        if (Rand15(random) % 5 != 1) continue;
        for (int draw = 0; draw < 70; ++draw) Rand15(random);
        if (Rand15(random) % 128 + 48 != 175) continue;
        if (Rand15(random) % 48 + 48 == 95) return state;
    }
}

void BM_SlowestRenewal(benchmark::State& state)
{
    Picture& picture = StartFullHd(SettingsFile("renewal", "Waves=30\n"));
    CyclePalette* palette = &picture.palette;
    const uint32_t slowest = SlowestRenewalState();
    palette->holdWaveTable = 0;
    palette->coarse = 1;
    palette->striped = 1;
    palette->bugify = 0;
    for (auto _ : state) {
        picture.random.state = slowest;
        RenewPalette(picture, 1000);
    }
    EndRender();
}
BENCHMARK(BM_SlowestRenewal)->Unit(benchmark::kMillisecond);

// Ten seconds of picture with no hold between images.
void BM_TenSecondsDelay0(benchmark::State& state)
{
    const std::string settings = SettingsFile("delay0", "Delay=0\n");
    std::vector<uint8_t> rgb;
    for (auto _ : state) {
        StartFullHd(settings);
        RenderUntil(10000);
        ScreenRgb(rgb);
        EndRender();
    }
}
BENCHMARK(BM_TenSecondsDelay0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
