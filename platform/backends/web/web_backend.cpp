#include "platform/backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/drawing/display.h"
#include "platform/system/tick_count.h"

namespace web_backend {

namespace {

struct Page {
    int16_t width = 0;
    int16_t height = 0;
    std::deque<InputEvent> input;
    bool pointerKnown = false;
    POINT pointer{};
    std::vector<uint32_t> rgba;
    uint64_t shownPixels = ~uint64_t{0};
    uint64_t shownPalette = ~uint64_t{0};
};

Page page;

constexpr uint64_t MaxSleepMs = 3600000;

// clang-format off
EM_JS(void, PageOpen, (int16_t* width, int16_t* height), {
    OrvanePage.open(HEAP16, width >> 1, height >> 1);
});

// Sleeps until input arrives or `millis` pass (negative: until input).
EM_ASYNC_JS(void, PageSleep, (int millis), {
    await OrvanePage.sleep(millis);
});

EM_JS(void, PageAskForFrame, (), { OrvanePage.askForFrame(); });

EM_JS(void, PageDraw, (const uint32_t* rgba, int width, int height), {
    OrvanePage.draw(rgba, width, height);
});

EM_JS(void, PageSaverMode, (bool on), { OrvanePage.saverMode(on); });
// clang-format on

void Push(const InputEvent& event) { page.input.push_back(event); }

std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline)
{
    while (page.input.empty()) {
        if (!deadline) {
            PageSleep(-1);
            continue;
        }
        if (static_cast<int32_t>(*deadline - GetTickCount()) <= 0) return std::nullopt;
        // Timers on the platform's tick, as on the desktop.
        const uint64_t micros = tick_count::MicrosUntil(tick_count::TimerTickAtOrAfter(*deadline));
        if (micros == 0) return std::nullopt;
        // A browser fires a timer of more than 2^31 - 1 ms at once; waking
        // early is harmless, the loop sleeps on.
        PageSleep(static_cast<int>(std::min<uint64_t>((micros + 999) / 1000, MaxSleepMs)));
    }
    const InputEvent event = page.input.front();
    page.input.pop_front();
    return event;
}

void ScreenSize(int16_t* width, int16_t* height)
{
    *width = page.width;
    *height = page.height;
}

POINT CursorPos()
{
    if (page.pointerKnown) return page.pointer;
    return POINT{static_cast<int16_t>(page.width / 2), static_cast<int16_t>(page.height / 2)};
}

// Asks for an animation frame only when it has something to draw.
void Present()
{
    if (display::PixelVersion() != page.shownPixels ||
        display::PaletteVersion() != page.shownPalette) {
        PageAskForFrame();
    }
}

const BackendOps ops{
    ScreenSize,
    [] { return GetTickCount(); },
    WaitForInput,
    Present,
    CursorPos,
    [](int16_t, int16_t) {},  // a page cannot move the pointer
    [](bool on) { PageSaverMode(on); },
};

InputEvent MouseEvent(InputEvent::Kind kind, int x, int y, int button)
{
    InputEvent event{kind};
    page.pointerKnown = true;
    page.pointer = POINT{static_cast<int16_t>(std::clamp(x, 0, std::max(page.width - 1, 0))),
                         static_cast<int16_t>(std::clamp(y, 0, std::max(page.height - 1, 0)))};
    event.x = page.pointer.x;
    event.y = page.pointer.y;
    event.button = button;
    return event;
}

}  // namespace

const BackendOps* Open()
{
    page = Page{};
    PageOpen(&page.width, &page.height);
    return &ops;
}

void ShowScreen()
{
    display::Compose();
    if (display::PixelVersion() == page.shownPixels &&
        display::PaletteVersion() == page.shownPalette) {
        return;
    }
    page.shownPixels = display::PixelVersion();
    page.shownPalette = display::PaletteVersion();
    // One little-endian word per pixel reads as R, G, B, A bytes.
    uint32_t colours[display::SystemPaletteSize];
    for (int i = 0; i < display::SystemPaletteSize; ++i) {
        const display::Rgb& entry = display::SystemPalette()[static_cast<size_t>(i)];
        colours[i] =
            0xFF000000u | uint32_t{entry.blue} << 16 | uint32_t{entry.green} << 8 | entry.red;
    }
    const std::vector<BYTE>& pixels = display::Pixels();
    page.rgba.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) page.rgba[i] = colours[pixels[i]];
    PageDraw(page.rgba.data(), display::Width(), display::Height());
}

// The page's input, called by web_backend.js between the program's waits.
extern "C" {

EMSCRIPTEN_KEEPALIVE void OrvaneWebFrame() { ShowScreen(); }

EMSCRIPTEN_KEEPALIVE void OrvaneWebKey(int down, int key, int alt)
{
    InputEvent event{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    event.key = static_cast<WPARAM>(key);
    event.alt = alt != 0;
    Push(event);
}

EMSCRIPTEN_KEEPALIVE void OrvaneWebChar(int byte)
{
    InputEvent event{InputEvent::Kind::Char};
    event.character = static_cast<char>(byte);
    Push(event);
}

EMSCRIPTEN_KEEPALIVE void OrvaneWebMouse(int kind, int x, int y, int button)
{
    constexpr InputEvent::Kind kinds[] = {InputEvent::Kind::MouseMove, InputEvent::Kind::ButtonDown,
                                          InputEvent::Kind::ButtonUp};
    if (kind < 0 || kind > 2) return;
    Push(MouseEvent(kinds[kind], x, y, button));
}
}

}  // namespace web_backend
