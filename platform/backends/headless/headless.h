// The headless backend: a display without a screen or input devices of its
// own, on a virtual clock. What drives it (platform/driver/headless_driver.h: the tests, the
// render tool, a program run with ORVANE_BACKEND=headless) hands it a Driver
// when it opens: the backend's wait asks the driver for the next step, and
// the driver moves the clock (tick_count::SetVirtual) as it answers.
//
// The backend keeps what a display keeps: the cursor (clamped to the
// screen), how many frames were presented (it shows none), saver
// mode, the cover window in saver mode and what is done to it, the monitors,
// another program's active window, the bell. A step it is given is input as
// a real display reports it: a mouse step moves the cursor, a disturbance is
// no input (the cover goes back at once while saver mode is on), a change of
// the monitors is reported from then on. Moving the cursor reports a move,
// as a real display does, before anything the driver has. It never calls
// the layer's window functions or its message loop.
//
// Implements every BackendOps slot, on the virtual clock; it honours timer
// deferrals as it was opened, and lets the screen's colours wait for a
// reader (the driver's LastFrame).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"
#include "platform/types.h"

namespace headless {

// What the display may do to the window that covers the screen in saver mode,
// as a window manager or another program can. None of it is input: the
// backend puts the cover back at once while saver mode is on.
enum class Disturbance {
    None,
    Unmap,      // the window taken off the screen
    Reshape,    // moved or resized
    CoverOver,  // another program's window mapped or raised above it
};

// One input event (or disturbance) at its moment, `at` milliseconds after the
// start of the driver's run.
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
    // With newMonitors, the monitors the backend reports from the step on
    // (the event is then DisplayChanged).
    bool newMonitors = false;
    MonitorLayout monitors = {};
};

// What drives the backend. Its wait asks `next` for what comes before the
// deadline (none: whatever comes next), and the driver moves the clock as
// far as that: the step due by then (a Quit when nothing will ever come), or
// nothing when the deadline, or a moment the driver stops at, came first.
struct Driver {
    std::optional<Step> (*next)(std::optional<DWORD> deadline);
};

// Opens the backend for the driver on a screen of that size: the cursor at
// its centre, nothing presented, no saver mode, no monitors (the screen is
// one), no other program's window active. Its ops honour timer deferrals
// where `honourDeferrals` is set.
const BackendOps& OpenBackend(int16_t width, int16_t height, const Driver& driver,
                              bool honourDeferrals);
// The backend's ops as it was opened last.
const BackendOps& Ops();

// Puts the cursor somewhere (clamped to the screen) without any event.
void PlaceCursor(int16_t x, int16_t y);
int PresentCount();
// How often the program sounded the bell.
int BeepCount();
bool SaverMode();
// The monitors the backend reports (until it is opened again: none, so the
// screen is one monitor).
void SetMonitors(const MonitorLayout& layout);
// Another program's window the desktop has active (its number; 0: none of
// another program's, until the backend is opened again).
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
