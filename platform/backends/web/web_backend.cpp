#include "platform/backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/pacing.h"
#include "platform/pixels/painter.h"

namespace web_backend {

namespace {

// A page cannot ask its display's refresh rate; this is the common one.
constexpr uint64_t RefreshMicros = 16667;
constexpr uint64_t MaxSleepMs = 3600000;

struct Page {
    int canvasWidth = 0;  // device pixels
    int canvasHeight = 0;
    int screenScale = 1;
    int16_t width = 0;  // the screen's
    int16_t height = 0;
    scale::Sources scale;  // for the dialogs over the picture, at screen scale 1
    std::deque<InputEvent> input;
    bool pointerKnown = false;
    POINT pointer{};
    std::optional<bool> cursorShown;  // as the page was last told

    DisplayFrame frame;  // presented last
    // What changed since the last frame sent: screen rows and whether a
    // colour did (then every pixel is converted again).
    pixels::Rows changed;
    bool coloursChanged = false;
    bool anySent = false;
    pixels::Pacer pacer{RefreshMicros};
    pixels::Painter painter{false};  // with the dialogs as the canvas shows them
    std::vector<uint32_t> rgba;      // the canvas' pixels
    std::vector<uint32_t> screen;    // at a screen scale above 1: the screen's, before repeating

    bool resized = false;
    bool quitSent = false;
};

Page page;

// clang-format off
EM_JS(void, PageMeasure, (int16_t* width, int16_t* height, double* ratio), {
    const size = OrvanePage.measure();
    HEAP16[width >> 1] = size.width;
    HEAP16[height >> 1] = size.height;
    HEAPF64[ratio >> 3] = size.ratio;
});

EM_JS(void, PageOpen, (int width, int height, double ratio), {
    OrvanePage.open(width, height, ratio);
});

EM_JS(void, PageShowStill, (int width, int height), { OrvanePage.showStill(width, height); });

// Sleeps until input arrives or `millis` pass (negative: until input).
EM_ASYNC_JS(void, PageSleep, (int millis), {
    await OrvanePage.sleep(millis);
});

EM_JS(void, PageDraw, (const uint32_t* rgba, int width, int height, int top, int bottom,
                       bool pixels), {
    OrvanePage.draw(rgba, width, height, top, bottom, pixels);
});

EM_JS(void, PageSaverMode, (bool on), { OrvanePage.saverMode(on); });

EM_JS(void, PageCursorShown, (bool shown), { OrvanePage.cursorShown(shown); });
// clang-format on

uint64_t NowMicros() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

void Push(const InputEvent& event) { page.input.push_back(event); }

// One little-endian word per pixel reads as R, G, B, A bytes.
constexpr pixels::PixelMasks CanvasMasks{0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};

// Screen rows `rows` of `screen` into the canvas, each pixel `s` times each way.
void Repeat(const uint32_t* screen, int screenWidth, pixels::Rows rows, int s)
{
    const auto width = static_cast<size_t>(page.canvasWidth);
    const int top = std::min(rows.top * s, page.canvasHeight);
    const int bottom = std::min(rows.bottom * s, page.canvasHeight);
    for (int y = top; y < bottom; ++y) {
        uint32_t* out = page.rgba.data() + static_cast<size_t>(y) * width;
        if (y % s != 0 && y > top) {
            std::copy_n(out - width, width, out);  // the row above, repeated
            continue;
        }
        const uint32_t* in =
            screen + static_cast<size_t>(y / s - rows.top) * static_cast<size_t>(screenWidth);
        for (int x = 0; x < page.canvasWidth; ++x) out[x] = in[x / s];
    }
}

// Sends the frame presented last: the rows that changed since the frame sent
// before (all of them when a colour changed), with the dialogs over them.
void Send(uint64_t now)
{
    const DisplayFrame& frame = page.frame;
    const bool all = page.coloursChanged || !page.anySent;
    const bool rowsChanged = !page.changed.Empty();
    pixels::FrameChange change{all, page.changed.top, page.changed.bottom, all};
    change = page.painter.Begin(frame, pixels::Area{0, 0, frame.width, frame.height}, change,
                                page.scale);
    const pixels::Rows rows =
        change.convertAll
            ? pixels::Rows{0, frame.height}
            : pixels::Rows{std::max(change.top, 0), std::min<int>(change.bottom, frame.height)};
    const int s = page.screenScale;
    if (!rows.Empty()) {
        if (s == 1) {
            page.painter.Paint(page.rgba.data() + static_cast<size_t>(rows.top) * frame.width,
                               frame.width * 4, frame.width, rows.top, rows.bottom);
        } else {
            page.screen.resize(static_cast<size_t>(rows.bottom - rows.top) * frame.width);
            page.painter.Paint(page.screen.data(), frame.width * 4, frame.width, rows.top,
                               rows.bottom);
            Repeat(page.screen.data(), frame.width, rows, s);
        }
    }
    page.changed = {};
    page.coloursChanged = false;
    page.anySent = true;
    page.pacer.Shown(now);
    const int top = std::min(rows.top * s, page.canvasHeight);
    const int bottom = std::min(rows.bottom * s, page.canvasHeight);
    if (bottom > top)
        PageDraw(page.rgba.data(), page.canvasWidth, page.canvasHeight, top, bottom, rowsChanged);
}

void SendOrOwe()
{
    if (page.frame.pixels == nullptr) return;
    if (page.changed.Empty() && !page.coloursChanged && page.anySent) {
        page.pacer.NothingOwed();
        return;
    }
    const uint64_t now = NowMicros();
    if (page.pacer.MayShow(page.changed.Empty(), now)) Send(now);
}

void PayOwedFrame()
{
    if (page.pacer.Due(NowMicros())) SendOrOwe();
}

std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline)
{
    for (;;) {
        // A page that has a new size ends the run, which starts again at it.
        if (page.resized && !page.quitSent) {
            page.quitSent = true;
            Push(InputEvent{InputEvent::Kind::Quit});
        }
        if (!page.input.empty()) {
            const InputEvent event = page.input.front();
            page.input.pop_front();
            return event;
        }
        PayOwedFrame();
        // Timers on the platform's tick, as on the desktop; an owed frame
        // cuts the wait short, and a timer due by then comes after it.
        int64_t timeout = backend::MicrosToDeadline(deadline);
        if (timeout == 0) return std::nullopt;
        if (const std::optional<uint64_t> owedAt = page.pacer.OwedAt()) {
            const uint64_t now = NowMicros();
            const auto untilOwed = static_cast<int64_t>(*owedAt > now ? *owedAt - now : 0);
            timeout = timeout < 0 ? untilOwed : std::min(timeout, untilOwed);
        }
        // A browser fires a timer of more than 2^31 - 1 ms at once; waking
        // early is harmless, the loop sleeps on.
        PageSleep(timeout < 0 ? -1
                              : static_cast<int>(std::min<uint64_t>(
                                    (static_cast<uint64_t>(timeout) + 999) / 1000, MaxSleepMs)));
    }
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

void Present(const DisplayFrame& frame)
{
    page.frame = frame;
    if (page.cursorShown != frame.cursorShown) {
        page.cursorShown = frame.cursorShown;
        PageCursorShown(frame.cursorShown);
    }
    // Frames owed to a later refresh add up their changed rows.
    if (frame.changed.right > frame.changed.left)
        page.changed.Add(pixels::Rows{frame.changed.top, frame.changed.bottom});
    page.coloursChanged |= frame.paletteChanged;
    SendOrOwe();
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

// A canvas position (device pixels) as the layer's screen position.
InputEvent MouseEvent(InputEvent::Kind kind, int x, int y, int button)
{
    InputEvent event{kind};
    POINT at{static_cast<int16_t>(std::clamp(x, 0, std::max(page.canvasWidth - 1, 0)) /
                                  page.screenScale),
             static_cast<int16_t>(std::clamp(y, 0, std::max(page.canvasHeight - 1, 0)) /
                                  page.screenScale)};
    at = page.painter.ToLayer(at);
    page.pointerKnown = true;
    page.pointer =
        POINT{static_cast<int16_t>(std::clamp<int>(at.x, 0, std::max(page.width - 1, 0))),
              static_cast<int16_t>(std::clamp<int>(at.y, 0, std::max(page.height - 1, 0)))};
    event.x = page.pointer.x;
    event.y = page.pointer.y;
    event.button = button;
    return event;
}

}  // namespace

PageSize CurrentPage()
{
    PageSize size;
    PageMeasure(&size.width, &size.height, &size.ratio);
    // A CSS pixel is a 96th of an inch: the ratio is the page's dots per inch over 96.
    size.scale.xftDpi = std::to_string(size.ratio * 96);
    return size;
}

const BackendOps* Open(int screenScale, bool magnifyDialogs)
{
    const PageSize size = CurrentPage();
    page = Page{};
    page.canvasWidth = size.width;
    page.canvasHeight = size.height;
    page.screenScale = std::max(screenScale, 1);
    page.painter = pixels::Painter{magnifyDialogs && page.screenScale == 1};
    page.painter.SetMasks(CanvasMasks);
    page.scale = size.scale;
    page.width = static_cast<int16_t>((size.width + page.screenScale - 1) / page.screenScale);
    page.height = static_cast<int16_t>((size.height + page.screenScale - 1) / page.screenScale);
    page.rgba.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0);
    PageOpen(size.width, size.height, size.ratio);
    return &ops;
}

bool Resized() { return page.resized; }

void ShowScreen(const DisplayFrame& frame)
{
    page = Page{};
    page.canvasWidth = page.width = frame.width;
    page.canvasHeight = page.height = frame.height;
    page.rgba.assign(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height), 0);
    page.painter.SetMasks(CanvasMasks);
    page.frame = frame;
    PageShowStill(frame.width, frame.height);
    Send(NowMicros());
}

// The page's input, called by web_backend.js between the program's waits.
extern "C" {

EMSCRIPTEN_KEEPALIVE void OrvaneWebResized() { page.resized = true; }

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
