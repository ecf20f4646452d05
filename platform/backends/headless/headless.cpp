#include "platform/backends/headless/headless.h"

#include <algorithm>
#include <deque>

namespace headless {

namespace {

struct Display {
    int16_t width = 0;
    int16_t height = 0;
    Driver driver{};
    bool honourDeferrals = true;
    std::deque<InputEvent> immediate;  // made by the program (moving the cursor)
    POINT cursor{};
    int presents = 0;
    int beeps = 0;
    bool saverMode = false;
    Cover cover;
    MonitorLayout monitors;
    uint64_t desktopActive = 0;  // another program's window, active on the desktop
};

Display shown;

POINT Clamped(int x, int y)
{
    const int right = std::max<int>(shown.width - 1, 0);
    const int bottom = std::max<int>(shown.height - 1, 0);
    return POINT{static_cast<int16_t>(std::clamp(x, 0, right)),
                 static_cast<int16_t>(std::clamp(y, 0, bottom))};
}

InputEvent Deliver(const Step& step)
{
    using Kind = InputEvent::Kind;
    InputEvent event = step.event;
    if (step.newMonitors) shown.monitors = step.monitors;
    const bool mouse = event.kind == Kind::MouseMove || event.kind == Kind::ButtonDown ||
                       event.kind == Kind::ButtonUp;
    if (!mouse) return event;
    if (step.where == Step::Where::Relative) {
        shown.cursor = Clamped(shown.cursor.x + event.x, shown.cursor.y + event.y);
    } else if (step.where == Step::Where::AsGiven) {
        shown.cursor = Clamped(event.x, event.y);
    }
    event.x = shown.cursor.x;
    event.y = shown.cursor.y;
    return event;
}

// What the SDL backend does on a real display: the cover goes back at once.
void Disturbed(Disturbance what)
{
    Cover& cover = shown.cover;
    if (what == Disturbance::Unmap) cover.mapped = false;
    if (what == Disturbance::Reshape) cover.atBounds = false;
    if (what == Disturbance::CoverOver) cover.above = false;
    if (!shown.saverMode || cover.Whole()) return;
    cover = Cover{true, true, true, cover.repairs + 1};
}

std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline)
{
    if (!shown.immediate.empty()) {
        const InputEvent event = shown.immediate.front();
        shown.immediate.pop_front();
        return event;
    }
    if (shown.driver.next == nullptr) return InputEvent{InputEvent::Kind::Quit};  // none drives it
    const std::optional<Step> step = shown.driver.next(deadline);
    if (!step) return std::nullopt;
    // A disturbance is no input: the wait ends with nothing, as a wake for
    // the display's own events does.
    if (step->disturbance != Disturbance::None) {
        Disturbed(step->disturbance);
        return std::nullopt;
    }
    return Deliver(*step);
}

void ScreenSize(int16_t* width, int16_t* height)
{
    *width = shown.width;
    *height = shown.height;
}

void SetCursorPosition(int16_t x, int16_t y)
{
    const POINT point = Clamped(x, y);
    if (point.x == shown.cursor.x && point.y == shown.cursor.y) return;
    shown.cursor = point;
    // A real display reports the move too.
    InputEvent move{InputEvent::Kind::MouseMove};
    move.x = point.x;
    move.y = point.y;
    shown.immediate.push_back(move);
}

void SetSaverMode(bool on)
{
    shown.saverMode = on;
    // The window is made or raised anew.
    if (on) shown.cover = Cover{true, true, true, shown.cover.repairs};
}

void Present(const DisplayFrame&) { ++shown.presents; }

// Nothing watches the screen but what reads it at moments of its own (the
// driver's LastFrame), so the colours may wait for it.
const BackendOps honouring{
    ScreenSize,
    WaitForInput,
    Present,
    [] { return shown.cursor; },
    SetCursorPosition,
    SetSaverMode,
    [] { ++shown.beeps; },
    [] { return shown.monitors; },
    [] { return shown.desktopActive; },
    Clock::Virtual,
    true,
    true,
};
const BackendOps notHonouring = [] {
    BackendOps ops = honouring;
    ops.honoursDeferrals = false;
    return ops;
}();

}  // namespace

const BackendOps& OpenBackend(int16_t width, int16_t height, const Driver& driver,
                              bool honourDeferrals)
{
    shown = Display{};
    shown.width = std::max<int16_t>(width, 0);
    shown.height = std::max<int16_t>(height, 0);
    shown.driver = driver;
    shown.honourDeferrals = honourDeferrals;
    shown.cursor = Clamped(width / 2, height / 2);
    return Ops();
}

const BackendOps& Ops() { return shown.honourDeferrals ? honouring : notHonouring; }

void PlaceCursor(int16_t x, int16_t y) { shown.cursor = Clamped(x, y); }

int PresentCount() { return shown.presents; }

int BeepCount() { return shown.beeps; }

bool SaverMode() { return shown.saverMode; }

Cover CoverState() { return shown.cover; }

void SetMonitors(const MonitorLayout& layout) { shown.monitors = layout; }

void SetDesktopActiveWindow(uint64_t window) { shown.desktopActive = window; }

}  // namespace headless
