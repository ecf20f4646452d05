// The headless backend: a real display and message loop without a screen,
// driven by a virtual clock and scripted input.
//
// Timing model: the tick count starts at the run's start value and moves only
// while the program waits with nothing to do; handling a message takes no time.
// A timer set at t with period P is first due at t + P, and after a WM_TIMER
// delivered at u the next is due at u + P. Scripted input is delivered when the
// clock reaches its moment. "The screen at offset T" is the screen once every
// message due at or before start + T has been handled.
//
// Clock jump: the backend honours timer deferrals (DeferTimer), so the clock
// goes straight to the next WM_TIMER worth delivering, across the wrap of the
// tick count too; scripted input, snapshots and the end stop it on the way as
// they stop any wait. A program defers only messages that would change nothing,
// so the screens are those of the model above. ORVANE_CLOCK_JUMP=0 turns the
// jump off (every WM_TIMER delivered) for comparing them.
//
// Snapshots: for each moment T asked for, a callback is called with T when the
// program waits and nothing is left due at or before start + T (the clock then
// reads start + T); the wait then returns with nothing, so the loop that waits
// can look at what the callback did. When no input, snapshot or timer is left
// (or nothing is left before the end offset), the wait reports Quit.
//
// Presenting shows nothing: the backend keeps the frame (LastFrame) for tests.
// Implements every BackendOps slot. Opening it resets the display and the
// layer's windows, so each test starts afresh.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/drawing/display.h"
#include "platform/types.h"

namespace headless {

// A fresh windowing layer on the headless backend (platform::Open) with a
// screen of the given size and kind, the clock at `start`, the cursor at the
// centre, no script, no snapshots, no end; the clock jumps unless
// `clockJump` is false or ORVANE_CLOCK_JUMP is 0.
void Open(int16_t width, int16_t height, display::DeviceKind kind, DWORD start,
          bool clockJump = true);

// The backend's ops as the last Open chose them.
const BackendOps& Ops();

// The backend for a whole program run (ORVANE_BACKEND=headless): a RunWidth x
// RunHeight palette screen, the clock at 0, no script; never fails.
constexpr int16_t RunWidth = 640;
constexpr int16_t RunHeight = 480;
const BackendOps* OpenForRun(std::string& error);

// What the display may do to the window that covers the screen in saver mode,
// as a window manager or another program can. None of it is input: the
// backend puts the cover back at once while saver mode is on.
enum class Disturbance {
    None,
    Unmap,      // the window taken off the screen
    Reshape,    // moved or resized
    CoverOver,  // another program's window mapped or raised above it
};

// One scripted input event (or disturbance), `at` milliseconds after the start.
struct Step {
    enum class Where {
        AsGiven,   // the event's x, y (a button event moves the cursor there)
        Relative,  // MouseMove: x, y are added to the cursor when delivered
        AtCursor,  // a button event where the cursor is when delivered
    };
    uint64_t at;
    InputEvent event;
    Where where = Where::AsGiven;
    Disturbance disturbance = Disturbance::None;  // when set, the step is that and no input
    // When set, the monitors the backend reports from the step on (the event
    // is then DisplayChanged).
    std::optional<MonitorLayout> monitors = std::nullopt;
};
Step KeyDown(uint64_t at, WPARAM key, bool alt = false);
Step KeyUp(uint64_t at, WPARAM key, bool alt = false);
// One Char event per byte, all at the same moment.
std::vector<Step> Text(uint64_t at, std::string_view text);
// UTF-8 text as a keyboard types it, all at the same moment: what a real
// display reports for it (backend::TypedEvents).
std::vector<Step> Typed(uint64_t at, std::string_view utf8);
Step MoveTo(uint64_t at, int16_t x, int16_t y);
Step MoveBy(uint64_t at, int16_t dx, int16_t dy);
Step Press(uint64_t at, int button);  // at the cursor; 1 left, 2 middle, 3 right
Step Release(uint64_t at, int button);
Step CloseRequest(uint64_t at);  // the display asks to close the program's window
// The desktop's requests for one window (a FrameWindow's id): its close button,
// a move of its top-left corner to x, y, its taking the keyboard focus.
Step CloseRequest(uint64_t at, uint32_t window);
Step WindowMoved(uint64_t at, uint32_t window, int16_t x, int16_t y);
Step WindowFocused(uint64_t at, uint32_t window);
Step Disturb(uint64_t at, Disturbance what);
// Monitors come, go or move: the backend reports them from then on, and says so.
Step MonitorsChanged(uint64_t at, const MonitorLayout& layout);

// Adds steps to the script; steps of the same moment keep their order. A step
// whose moment has passed is delivered at the next wait.
void Script(std::vector<Step> steps);
void Script(Step step);

// The moments (offsets) at which `callback` wants the screen; replaces any
// earlier list. Moments already passed are reported at the next wait.
void Snapshots(std::vector<uint64_t> moments, std::function<void(uint64_t)> callback);
// The last moment the run cares about: once nothing is due at or before it,
// the clock stops there and the wait reports Quit.
void EndAt(std::optional<uint64_t> offset);

// Delivers every message due at or before start + offset, in order, through
// the layer's message loop (its own GetMessage and DispatchMessage); the clock
// ends at start + offset. False when the loop took WM_QUIT.
bool RunUntil(uint64_t offset);

// Milliseconds since the start of the run.
uint64_t Elapsed();
// Puts the virtual cursor somewhere (clamped to the screen) without any event.
void PlaceCursor(int16_t x, int16_t y);
int PresentCount();
// How often the program sounded the bell.
int BeepCount();
// The frame the layer presented last (its pointers are the layer's, valid
// until the next present).
const DisplayFrame& LastFrame();
bool SaverMode();
// The monitors the backend reports (until the next Open: none, so the screen
// is one monitor).
void SetMonitors(const MonitorLayout& layout);
// Another program's window the desktop has active (its number; 0: none of
// another program's, until the next Open).
void SetDesktopActiveWindow(uint64_t window);

// The cover window as the display has it: shown, at the screen's bounds, above
// every other window; and how often the backend put it back.
struct Cover {
    bool mapped = true;
    bool atBounds = true;
    bool above = true;
    int repairs = 0;
    bool Whole() const { return mapped && atBounds && above; }
};
Cover CoverState();

}  // namespace headless
