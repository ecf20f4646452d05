// The headless backend: a real display and message loop without a screen,
// driven by a virtual clock.
//
// Timing model: the tick count starts at the run's start value and moves only
// while the program waits with nothing to do; handling a message takes no time.
// A timer set at t with period P is first due at t + P, and after a WM_TIMER
// delivered at u the next is due at u + P. "The screen at offset T" is the
// screen once every message due at or before start + T has been handled.
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/types.h"

namespace headless {

// A fresh display of the given size and kind, with the clock at `start`.
void Open(int16_t width, int16_t height, display::DeviceKind kind, DWORD start);

// Delivers every message due at or before start + offset, in order, moving the
// clock as the program waits; the clock ends at start + offset.
void RunUntil(uint64_t offset);

// Milliseconds since the start of the run.
uint64_t Elapsed();

}  // namespace headless
