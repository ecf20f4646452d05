// orvane-backend-probe: the SDL backend on its own, for the Xvfb tests.
//
// Fills the screen with a gradient over system entries 10..245, shows it, and
// rotates those entries' colours every 50 ms. Prints "READY" once the first
// frame is shown. Exits 0 on a key, a button, or a pointer more than 3 px
// (|dx|+|dy|) from where it was at start; 2 when there is no display; 3 when
// --seconds runs out.
//   --seconds N     give up after N seconds (exit 3)
//   --rotate-ms M   rotate the palette every M ms (default 50; 0: never)
//   --warp X,Y      after the first frame, move the pointer there; the reported
//                   move to X,Y becomes the new reference ("MOVE x y" printed)
//   --print-pos     print "POS x y" (cursorPos right after opening) and exit 0
//   --no-saver      don't enter saver mode (cursor shown, no grabs): the screen
//                   is one window of the layer, shown as a desktop window
//   --bench-convert W H   time the index-to-pixel conversion, print ms, exit 0
//   --paint-bands N  after the first frame, paint the screen again in N bands
//                   of one entry each, 40 ms apart, each into its own rows as
//                   the saver paints; "PAINTED" once the last is shown
//   --first-plain   the first frame is one entry but for its top eighth of
//                   rows, in another (as the saver starts: black, and the
//                   first rows of its picture)
//   --grain         a finely grained picture instead of the gradient: every
//                   pixel an entry of its own, as no pair table suits (the
//                   conversion's hardest case)
// On exit it prints "STATS path=... presents=N deferred=N convert_ms=F" on stderr.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/display_frame.h"
#include "platform/drawing/display.h"
#include "platform/layer.h"
#include "platform/pixels/convert.h"
#include "platform/system/tick_count.h"
#include "platform/windows/window.h"

namespace {

constexpr int First = display::FirstFreeEntry;  // 10
constexpr int Count = display::FreeEntryCount;  // 236

// Bright, saturated colours around the hue circle: none near black.
display::Rgb Hue(int step)
{
    const double h = 6.0 * (step % Count) / Count;
    const double f = h - std::floor(h);
    const BYTE hi = 255, lo = 64;
    const BYTE up = static_cast<BYTE>(lo + (hi - lo) * f),
               down = static_cast<BYTE>(hi - (hi - lo) * f);
    switch (static_cast<int>(h)) {
    case 0: return {hi, up, lo};
    case 1: return {down, hi, lo};
    case 2: return {lo, hi, up};
    case 3: return {lo, down, hi};
    case 4: return {up, lo, hi};
    default: return {hi, lo, down};
    }
}

void SetColours(int phase)
{
    auto& palette = display::SystemPalette();
    for (int i = 0; i < Count; ++i) palette[First + i] = Hue(i + phase);
    display::MarkPaletteChanged();
}

int BenchConvert(int w, int h)
{
    std::vector<uint8_t> src(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(First + i % Count);
    std::vector<uint32_t> dst(src.size());
    pixels::PixelTable table{};
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | (i * 0x010101u);
    constexpr int Frames = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f) {
        table[f & 0xFF] ^= 1;  // keep the compiler from hoisting the work
        pixels::ConvertIndexed(src.data(), w, w, h, table, dst.data(), w * 4);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("convert %dx%d: %.3f ms per frame (%.2f ns per pixel) check=%u\n", w, h,
                ms / Frames, ms * 1e6 / Frames / (static_cast<double>(w) * h),
                dst[dst.size() / 2] & 0xFF);
    return 0;
}

int Finish(int code)
{
    const sdl_backend::PresentStats stats = sdl_backend::Stats();
    std::fprintf(stderr,
                 "STATS path=%s presents=%llu deferred=%llu convert_ms=%.3f converted_px=%llu\n",
                 stats.path, static_cast<unsigned long long>(stats.presents),
                 static_cast<unsigned long long>(stats.deferred),
                 stats.presents ? static_cast<double>(stats.convertMicros) / 1000.0 /
                                      static_cast<double>(stats.presents)
                                : 0.0,
                 static_cast<unsigned long long>(stats.convertedPixels));
    sdl_backend::Close();
    return code;
}

// The screen as one surface of the layer, so that drawing into it can name
// the rows it changed.
display::SurfaceId ScreenSurface(int16_t w, int16_t h)
{
    const display::SurfaceId surface = display::CreateSurface(0, 0, w, h);
    std::copy(display::Pixels().begin(), display::Pixels().end(), display::Surface(surface).pixels);
    display::SetStacking({surface});
    return surface;
}

// --paint-bands: band k in entry First + k * (Count / bands). False when
// input ended the probe meanwhile.
bool PaintBands(const BackendOps* ops, display::SurfaceId surface, int bands, int16_t w, int16_t h)
{
    BYTE* pixels = display::Surface(surface).pixels;
    for (int k = 0; k < bands; ++k) {
        const int top = k * h / bands, bottom = (k + 1) * h / bands;
        std::memset(pixels + static_cast<size_t>(top) * w, First + k * (Count / bands),
                    static_cast<size_t>(bottom - top) * w);
        display::MarkSurfaceRowsChanged(surface, top, bottom);
        const DWORD until = GetTickCount() + 40;
        while (static_cast<int32_t>(until - GetTickCount()) > 0) {
            ops->present(display_frame::Build());
            const std::optional<InputEvent> event = ops->waitForInput(until);
            if (event &&
                (event->kind == InputEvent::Kind::KeyDown || event->kind == InputEvent::Kind::Quit))
                return false;
        }
    }
    ops->present(display_frame::Build());
    std::printf("PAINTED\n");
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 0;
    int rotateMs = 50;
    bool warp = false, printPos = false, saver = true;
    int paintBands = 0;
    bool firstPlain = false, grain = false;
    int warpX = 0, warpY = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--rotate-ms" && i + 1 < argc)
            rotateMs = std::atoi(argv[++i]);
        else if (arg == "--warp" && i + 1 < argc &&
                 std::sscanf(argv[++i], "%d,%d", &warpX, &warpY) == 2)
            warp = true;
        else if (arg == "--print-pos")
            printPos = true;
        else if (arg == "--no-saver")
            saver = false;
        else if (arg == "--first-plain")
            firstPlain = true;
        else if (arg == "--grain")
            grain = true;
        else if (arg == "--paint-bands" && i + 1 < argc)
            paintBands = std::atoi(argv[++i]);
        else if (arg == "--bench-convert" && i + 2 < argc)
            return BenchConvert(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
        else {
            std::fprintf(stderr, "orvane-backend-probe: unknown option %s\n", arg.c_str());
            return 64;
        }
    }

    std::string error;
    const BackendOps* ops = sdl_backend::Open(error);
    if (!ops) {
        std::fprintf(stderr, "orvane-backend-probe: %s\n", error.c_str());
        return 2;
    }
    const POINT start = ops->cursorPos();
    if (printPos) {
        std::printf("POS %d %d\n", start.x, start.y);
        return Finish(0);
    }
    int16_t w = 0, h = 0;
    ops->screenSize(&w, &h);
    platform::Open(*ops, platform::Screen{w, h});
    auto& pixels = display::Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] =
                static_cast<BYTE>(First + (static_cast<long>(x) * h + static_cast<long>(y) * w) *
                                              (Count - 1) / (2L * w * h));
    if (grain) {
        uint32_t random = 1;
        for (BYTE& pixel : pixels) {
            random = random * 1103515245u + 12345u;
            pixel = static_cast<BYTE>(First + (random >> 16) % Count);
        }
    }
    if (firstPlain) {
        std::fill(pixels.begin(), pixels.end(), static_cast<BYTE>(First + Count / 2));
        std::fill_n(pixels.begin(), static_cast<size_t>(w) * (h / 8), static_cast<BYTE>(First));
    }
    display::MarkPixelsChanged();
    const display::SurfaceId surface = paintBands > 0 ? ScreenSurface(w, h) : 0;
    int phase = 0;
    SetColours(phase);
    if (saver) ops->setSaverMode(true);
    if (!saver) {
        // Outside saver mode the backend shows the layer's windows, not its screen.
        const HWND window = window_table::Add(RECT{0, 0, w, h}, DefWindowProc);
        window_table::DrawTarget target{};
        if (window != 0 && window_table::GetDrawTarget(window, &target))
            for (int y = 0; y < h; ++y)
                std::copy_n(display::Pixels().begin() + static_cast<ptrdiff_t>(y) * w, w,
                            target.pixels + static_cast<ptrdiff_t>(y) * target.stride);
    }
    ops->present(display_frame::Build());
    if (sdl_backend::FirstFramePresented()) {
        std::printf("READY\n");
        std::fflush(stdout);
    }

    if (paintBands > 0 && !PaintBands(ops, surface, paintBands, w, h)) return Finish(0);

    POINT reference = start;
    if (warp) {
        ops->setCursorPos(static_cast<int16_t>(warpX), static_cast<int16_t>(warpY));
        std::printf("WARPED %d %d\n", warpX, warpY);
        // Where the pointer can go: the backend clamps to the screen.
        warpX = std::clamp(warpX, 0, w - 1);
        warpY = std::clamp(warpY, 0, h - 1);
        std::fflush(stdout);
    }
    const DWORD began = GetTickCount();
    DWORD nextRotate = began + static_cast<DWORD>(rotateMs);
    const DWORD end = began + static_cast<DWORD>(seconds * 1000);
    for (;;) {
        std::optional<DWORD> deadline;
        if (rotateMs > 0) deadline = nextRotate;
        if (seconds > 0 && (!deadline || static_cast<int32_t>(end - *deadline) < 0)) deadline = end;
        ops->present(display_frame::Build());
        const std::optional<InputEvent> event = ops->waitForInput(deadline);
        if (event) {
            switch (event->kind) {
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::ButtonDown:
            case InputEvent::Kind::Quit: return Finish(0);
            case InputEvent::Kind::MouseMove:
                if (warp && event->x == warpX && event->y == warpY) {
                    std::printf("MOVE %d %d\n", event->x, event->y);
                    std::fflush(stdout);
                    reference = POINT{event->x, event->y};
                } else if (std::abs(event->x - reference.x) + std::abs(event->y - reference.y) >
                           3) {
                    return Finish(0);
                }
                break;
            default: break;
            }
        }
        const DWORD now = GetTickCount();
        if (seconds > 0 && static_cast<int32_t>(now - end) >= 0) return Finish(3);
        if (rotateMs > 0 && static_cast<int32_t>(now - nextRotate) >= 0) {
            SetColours(++phase);
            nextRotate += static_cast<DWORD>(rotateMs);
            if (static_cast<int32_t>(now - nextRotate) >= 0)
                nextRotate = now + static_cast<DWORD>(rotateMs);
        }
    }
}
