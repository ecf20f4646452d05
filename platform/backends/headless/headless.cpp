#include "platform/backends/headless/headless.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/layer.h"
#include "platform/system/tick_count.h"
#include "platform/windows/user.h"

namespace headless {

namespace {

struct Run {
    int16_t width = 0;
    int16_t height = 0;
    bool clockJump = true;
    DWORD startTick = 0;
    uint64_t elapsed = 0;
    std::deque<Step> script;           // by moment
    std::deque<InputEvent> immediate;  // made by the program (moving the cursor)
    std::deque<uint64_t> snapshots;    // by moment
    std::function<void(uint64_t)> snapshotCallback;
    std::optional<uint64_t> end;
    bool quitting = false;
    POINT cursor{};
    int presents = 0;
    int beeps = 0;
    DisplayFrame lastFrame;
    bool saverMode = false;
    Cover cover;
    MonitorLayout monitors;
    uint64_t desktopActive = 0;  // another program's window, active on the desktop
};

Run run;

void SetElapsed(uint64_t value)
{
    run.elapsed = value;
    tick_count::SetVirtual(static_cast<DWORD>(run.startTick + value));
}

POINT Clamped(int x, int y)
{
    const int right = std::max<int>(run.width - 1, 0);
    const int bottom = std::max<int>(run.height - 1, 0);
    return POINT{static_cast<int16_t>(std::clamp(x, 0, right)),
                 static_cast<int16_t>(std::clamp(y, 0, bottom))};
}

InputEvent Deliver(const Step& step)
{
    using Kind = InputEvent::Kind;
    InputEvent event = step.event;
    if (step.monitors) run.monitors = *step.monitors;
    const bool mouse = event.kind == Kind::MouseMove || event.kind == Kind::ButtonDown ||
                       event.kind == Kind::ButtonUp;
    if (!mouse) return event;
    if (step.where == Step::Where::Relative) {
        run.cursor = Clamped(run.cursor.x + event.x, run.cursor.y + event.y);
    } else if (step.where == Step::Where::AsGiven) {
        run.cursor = Clamped(event.x, event.y);
    }
    event.x = run.cursor.x;
    event.y = run.cursor.y;
    return event;
}

// What the SDL backend does on a real display: the cover goes back at once.
void Disturbed(Disturbance what)
{
    Cover& cover = run.cover;
    if (what == Disturbance::Unmap) cover.mapped = false;
    if (what == Disturbance::Reshape) cover.atBounds = false;
    if (what == Disturbance::CoverOver) cover.above = false;
    if (!run.saverMode || cover.Whole()) return;
    cover = Cover{true, true, true, cover.repairs + 1};
}

std::optional<InputEvent> Quit()
{
    run.quitting = true;
    return InputEvent{InputEvent::Kind::Quit};
}

std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline)
{
    if (run.quitting) return InputEvent{InputEvent::Kind::Quit};
    if (!run.immediate.empty()) {
        const InputEvent event = run.immediate.front();
        run.immediate.pop_front();
        return event;
    }
    // A disturbance is no input: the wait ends with nothing, as a wake for
    // the display's own events does.
    const auto popStep = []() -> std::optional<InputEvent> {
        const Step step = run.script.front();
        run.script.pop_front();
        if (step.disturbance != Disturbance::None) {
            Disturbed(step.disturbance);
            return std::nullopt;
        }
        return Deliver(step);
    };
    if (!run.script.empty() && run.script.front().at <= run.elapsed) return popStep();

    // Where the clock would go: the deadline or the next scripted step.
    std::optional<uint64_t> target;
    if (deadline) {
        const DWORD ahead = *deadline - static_cast<DWORD>(run.startTick + run.elapsed);
        target = run.elapsed + (ahead > 0x7FFFFFFFu ? 0 : ahead);  // a deadline passed is now
    }
    bool toStep = false;
    if (!run.script.empty() && (!target || run.script.front().at <= *target)) {
        target = run.script.front().at;
        toStep = true;
    }
    bool ending = false;
    if (run.end && (!target || *target > *run.end)) {
        ending = true;
        toStep = false;
        target = std::max(*run.end, run.elapsed);
    }
    // A snapshot before that moment comes first: everything due at or before
    // it has been handled.
    if (!run.snapshots.empty()) {
        const uint64_t moment = run.snapshots.front();
        if (!target || moment < *target || (ending && moment <= *target)) {
            run.snapshots.pop_front();
            if (moment > run.elapsed) SetElapsed(moment);
            if (run.snapshotCallback) run.snapshotCallback(moment);
            return std::nullopt;
        }
    }
    if (!target) return Quit();  // nothing will ever happen again
    SetElapsed(std::max(run.elapsed, *target));
    if (ending) return Quit();
    if (toStep) return popStep();
    return std::nullopt;
}

void ScreenSize(int16_t* width, int16_t* height)
{
    *width = run.width;
    *height = run.height;
}

void SetCursorPosition(int16_t x, int16_t y)
{
    const POINT point = Clamped(x, y);
    if (point.x == run.cursor.x && point.y == run.cursor.y) return;
    run.cursor = point;
    // A real display reports the move too.
    InputEvent move{InputEvent::Kind::MouseMove};
    move.x = point.x;
    move.y = point.y;
    run.immediate.push_back(move);
}

void SetSaverMode(bool on)
{
    run.saverMode = on;
    // The window is made or raised anew.
    if (on) run.cover = Cover{true, true, true, run.cover.repairs};
}

void Present(const DisplayFrame& frame)
{
    ++run.presents;
    run.lastFrame = frame;
}

// The clock jumps over timer messages a program has deferred (the backend
// honours deferrals), or steps through every one. Nothing watches the screen
// but what reads it, and the frames' colours are read through LastFrame, so
// they may wait.
const BackendOps jumping{
    ScreenSize,
    WaitForInput,
    Present,
    [] { return run.cursor; },
    SetCursorPosition,
    SetSaverMode,
    [] { ++run.beeps; },
    [] { return run.monitors; },
    [] { return run.desktopActive; },
    Clock::Virtual,
    true,
    true,
};
const BackendOps stepping = [] {
    BackendOps ops = jumping;
    ops.honoursDeferrals = false;
    return ops;
}();

// The clock jumps over timer messages a program has deferred unless
// ORVANE_CLOCK_JUMP is 0, so that the pictures can be compared without it.
bool ClockJumpWanted()
{
    const char* setting = std::getenv("ORVANE_CLOCK_JUMP");
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}

InputEvent Event(InputEvent::Kind kind)
{
    InputEvent event{kind};
    return event;
}

}  // namespace

namespace {

void Start(int16_t width, int16_t height, DWORD start, bool clockJump)
{
    run = Run{};
    run.width = std::max<int16_t>(width, 0);
    run.height = std::max<int16_t>(height, 0);
    run.clockJump = clockJump && ClockJumpWanted();
    run.startTick = start;
    run.cursor = Clamped(width / 2, height / 2);
}

}  // namespace

void Open(int16_t width, int16_t height, display::DeviceKind kind, DWORD start, bool clockJump)
{
    Start(width, height, start, clockJump);
    platform::Open(Ops(), platform::Screen{width, height, kind});
    SetElapsed(0);
}

const BackendOps& Ops() { return run.clockJump ? jumping : stepping; }

const BackendOps* OpenForRun(std::string&)
{
    Start(RunWidth, RunHeight, 0, true);
    return &Ops();
}

Step KeyDown(uint64_t at, WPARAM key, bool alt)
{
    InputEvent event = Event(InputEvent::Kind::KeyDown);
    event.key = key;
    event.alt = alt;
    return Step{at, event};
}

Step KeyUp(uint64_t at, WPARAM key, bool alt)
{
    Step step = KeyDown(at, key, alt);
    step.event.kind = InputEvent::Kind::KeyUp;
    return step;
}

std::vector<Step> Text(uint64_t at, std::string_view text)
{
    std::vector<Step> steps;
    for (char c : text) {
        InputEvent event = Event(InputEvent::Kind::Char);
        event.character = c;
        steps.push_back(Step{at, event});
    }
    return steps;
}

std::vector<Step> Typed(uint64_t at, std::string_view utf8)
{
    std::vector<Step> steps;
    for (const InputEvent& event : backend::TypedEvents(utf8)) steps.push_back(Step{at, event});
    return steps;
}

Step MoveTo(uint64_t at, int16_t x, int16_t y)
{
    InputEvent event = Event(InputEvent::Kind::MouseMove);
    event.x = x;
    event.y = y;
    return Step{at, event};
}

Step MoveBy(uint64_t at, int16_t dx, int16_t dy)
{
    Step step = MoveTo(at, dx, dy);
    step.where = Step::Where::Relative;
    return step;
}

Step Press(uint64_t at, int button)
{
    InputEvent event = Event(InputEvent::Kind::ButtonDown);
    event.button = button;
    return Step{at, event, Step::Where::AtCursor};
}

Step Release(uint64_t at, int button)
{
    Step step = Press(at, button);
    step.event.kind = InputEvent::Kind::ButtonUp;
    return step;
}

Step CloseRequest(uint64_t at) { return Step{at, Event(InputEvent::Kind::CloseRequest)}; }

Step CloseRequest(uint64_t at, uint32_t window)
{
    Step step = CloseRequest(at);
    step.event.window = window;
    return step;
}

Step WindowMoved(uint64_t at, uint32_t window, int16_t x, int16_t y)
{
    InputEvent event = Event(InputEvent::Kind::WindowMoved);
    event.window = window;
    event.x = x;
    event.y = y;
    return Step{at, event};
}

Step WindowFocused(uint64_t at, uint32_t window)
{
    InputEvent event = Event(InputEvent::Kind::WindowFocused);
    event.window = window;
    return Step{at, event};
}

Step MonitorsChanged(uint64_t at, const MonitorLayout& layout)
{
    Step step{at, InputEvent{InputEvent::Kind::DisplayChanged}};
    step.monitors = layout;
    return step;
}

Step Disturb(uint64_t at, Disturbance what)
{
    Step step{at, Event(InputEvent::Kind::MouseMove)};
    step.disturbance = what;
    return step;
}

void Script(std::vector<Step> steps)
{
    for (Step& step : steps) {
        const auto later = std::upper_bound(run.script.begin(), run.script.end(), step.at,
                                            [](uint64_t at, const Step& s) { return at < s.at; });
        run.script.insert(later, step);
    }
    run.quitting = false;
}

void Script(Step step) { Script(std::vector<Step>{step}); }

void Snapshots(std::vector<uint64_t> moments, std::function<void(uint64_t)> callback)
{
    std::sort(moments.begin(), moments.end());
    run.snapshots.assign(moments.begin(), moments.end());
    run.snapshotCallback = std::move(callback);
    run.quitting = false;
}

void EndAt(std::optional<uint64_t> offset)
{
    run.end = offset;
    run.quitting = false;
}

bool RunUntil(uint64_t offset)
{
    bool reached = false;
    Snapshots({offset}, [&reached](uint64_t) { reached = true; });
    const BOOL running = message_loop::RunUntil(reached);
    run.snapshots.clear();
    run.snapshotCallback = nullptr;
    return running != FALSE;
}

uint64_t Elapsed() { return run.elapsed; }

void PlaceCursor(int16_t x, int16_t y) { run.cursor = Clamped(x, y); }

int PresentCount() { return run.presents; }

int BeepCount() { return run.beeps; }
const DisplayFrame& LastFrame()
{
    display::SystemPalette();  // the colours it points at, as they stand
    return run.lastFrame;
}

bool SaverMode() { return run.saverMode; }

Cover CoverState() { return run.cover; }
void SetMonitors(const MonitorLayout& layout) { run.monitors = layout; }
void SetDesktopActiveWindow(uint64_t window) { run.desktopActive = window; }

}  // namespace headless
