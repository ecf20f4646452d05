#include "platform/backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/display.h"

namespace web_backend {

namespace {

struct Page {
    int16_t width = 0;
    int16_t height = 0;
    std::deque<InputEvent> input;
    bool pointerKnown = false;
    POINT pointer{};
    std::vector<uint32_t> rgba;
    DisplayFrame frame;               // presented last
    bool changed = false;             // since it was last drawn
    std::optional<bool> cursorShown;  // as the page was last told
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

EM_JS(void, PageCursorShown, (bool shown), { OrvanePage.cursorShown(shown); });
// clang-format on

void Push(const InputEvent& event) { page.input.push_back(event); }

std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline)
{
    while (page.input.empty()) {
        if (!deadline) {
            PageSleep(-1);
            continue;
        }
        // Timers on the platform's tick, as on the desktop.
        const int64_t micros = backend::MicrosToDeadline(deadline);
        if (micros == 0) return std::nullopt;
        // A browser fires a timer of more than 2^31 - 1 ms at once; waking
        // early is harmless, the loop sleeps on.
        PageSleep(static_cast<int>(
            std::min<uint64_t>((static_cast<uint64_t>(micros) + 999) / 1000, MaxSleepMs)));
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
void Present(const DisplayFrame& frame)
{
    page.frame = frame;
    if (page.cursorShown != frame.cursorShown) {
        page.cursorShown = frame.cursorShown;
        PageCursorShown(frame.cursorShown);
    }
    const bool pixels = frame.changed.right > frame.changed.left;
    if (!pixels && !frame.paletteChanged) return;
    page.changed = true;
    PageAskForFrame();
}

void Draw()
{
    if (!page.changed || page.frame.pixels == nullptr) return;
    page.changed = false;
    const DisplayFrame& frame = page.frame;
    // One little-endian word per pixel reads as R, G, B, A bytes.
    uint32_t colours[display::SystemPaletteSize];
    for (int i = 0; i < display::SystemPaletteSize; ++i) {
        const display::Rgb& entry = (*frame.palette)[static_cast<size_t>(i)];
        colours[i] =
            0xFF000000u | uint32_t{entry.blue} << 16 | uint32_t{entry.green} << 8 | entry.red;
    }
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    page.rgba.resize(count);
    for (size_t i = 0; i < count; ++i) page.rgba[i] = colours[frame.pixels[i]];
    PageDraw(page.rgba.data(), frame.width, frame.height);
}

const BackendOps ops{
    ScreenSize,
    WaitForInput,
    Present,
    CursorPos,
    nullptr,  // a page cannot move the pointer
    [](bool on) { PageSaverMode(on); },
    [] {},                           // a page has no bell of its own
    [] { return MonitorLayout{}; },  // the page is the one monitor
    nullptr,                         // a page knows no other program's window
    Clock::System,
    true,  // a held picture wakes the page only for its palette steps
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

void ShowScreen(const DisplayFrame& frame)
{
    page.frame = frame;
    page.changed = true;
    Draw();
}

// The page's input, called by web_backend.js between the program's waits.
extern "C" {

EMSCRIPTEN_KEEPALIVE void OrvaneWebFrame() { Draw(); }

EMSCRIPTEN_KEEPALIVE void OrvaneWebKey(int down, int key, int alt)
{
    InputEvent event{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    event.key = static_cast<WPARAM>(key);
    event.alt = alt != 0;
    Push(event);
}

// A typed character (a Unicode code point), as the desktop's backend takes
// typed text: in the program's own character set, or refused.
EMSCRIPTEN_KEEPALIVE void OrvaneWebChar(int code)
{
    const auto point = static_cast<uint32_t>(code);
    std::string utf8;
    if (point < 0x80) {
        utf8 += static_cast<char>(point);
    } else if (point < 0x800) {
        utf8 += static_cast<char>(0xC0 | (point >> 6));
        utf8 += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (point >> 12));
        utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (point >> 18));
        utf8 += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (point & 0x3F));
    }
    for (const InputEvent& event : backend::TypedEvents(utf8)) Push(event);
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
