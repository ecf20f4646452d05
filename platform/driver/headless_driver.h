// What drives the headless backend (headless.h): the virtual clock, a script
// of input steps, the moments someone wants the screen at, and the layer's
// message loop run up to a moment. The tests, the render tool and a program
// run with ORVANE_BACKEND=headless drive it through these calls; the backend
// itself only asks what comes next.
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
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/headless/headless.h"
#include "platform/drawing/display.h"
#include "platform/types.h"

namespace headless {

// A fresh windowing layer (platform::Open) on the headless backend, opened
// afresh with a screen of the given size and kind; the clock at `start`, no
// script, no snapshots, no end. The clock jumps unless `clockJump` is false
// or ORVANE_CLOCK_JUMP is 0.
void Open(int16_t width, int16_t height, display::DeviceKind kind, DWORD start,
          bool clockJump = true);

// The backend for a whole program run (ORVANE_BACKEND=headless): a RunWidth x
// RunHeight screen, the clock at 0, no script; the layer is opened on it by
// the program. Never fails.
constexpr int16_t RunWidth = 640;
constexpr int16_t RunHeight = 480;
const BackendOps* OpenForRun(std::string& error);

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

// The frame the layer presented last (its pointers are the layer's, valid
// until the next present), its colours as they stand.
const DisplayFrame& LastFrame();

}  // namespace headless
