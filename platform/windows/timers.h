// Timers: a window asks for WM_TIMER every `period` milliseconds.
//
// A timer set at time t with period P is first due at t + P; after a WM_TIMER
// is delivered at time u the next one is due at u + P. The message queue asks
// which timer is due next and delivers it; a timer made with a callback is
// dispatched to the callback instead of the window procedure.
#pragma once

#include <optional>

#include "platform/types.h"
#include "platform/windows/window.h"

using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

// Returns a nonzero token, or 0 when no timer could be made. A second SetTimer
// for the same window and id replaces the running timer.
UINT SetTimer(HWND window, UINT id, UINT period, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT id);

// Tells the layer that the timer (by id or token) has nothing to do before the
// tick count reaches `until` (a moment ahead, at most 2^31 ms). Where the
// backend honours it, the next WM_TIMER comes at the first moment of the
// timer's rhythm at or after `until` and none before: a headless run moves its
// clock straight there, a real display may sleep until then. Elsewhere every
// WM_TIMER comes as before. Holds until the next delivery or SetTimer. FALSE
// for no such timer.
BOOL DeferTimer(HWND window, UINT id, DWORD until);

namespace timers {

struct Due {
    HWND window;
    UINT id;
    DWORD at;
};

// The timer that is due first (ties: the one set first), measured from `now`
// so that the wrap of the tick count does not reorder them; false for none.
bool Next(DWORD now, Due* due);
// Marks the timer delivered at `now`: its next time is now + period.
void Delivered(HWND window, UINT id, DWORD now);
// The callback the timer was made with; null for none or no such timer.
TIMERPROC Callback(HWND window, UINT id);
// Removes every timer of the window (when it is destroyed).
void RemoveAll(HWND window);
// Lets tests refuse new timers, as a platform out of timers does (until the
// layer is opened afresh).
void RefuseNew(bool refuse);

}  // namespace timers
