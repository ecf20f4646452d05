// The millisecond tick count: milliseconds since the system started, unsigned
// 32-bit, wrapping to 0 after 4294967295.
//
// The real clock reads the system's boot-time clock (in a browser, which has
// none, the wall clock), so two runs of the program see different counts. A headless run uses the virtual clock instead:
// it stands still until the backend moves it.
#pragma once

#include "platform/types.h"

DWORD GetTickCount();

namespace tick_count {

// Switches GetTickCount to a virtual clock that reads `start`.
void UseVirtualClock(DWORD start);
// Sets the virtual clock (wrapping as the real one does).
void SetVirtual(DWORD now);
// Switches back to the system's clock.
void UseRealClock();
bool IsVirtual();

// Microseconds until GetTickCount() reaches `tick`, 0 if it has (ticks that
// lie more than 2^31 ms ahead count as passed). The real clock is read once,
// to the microsecond, so a wait of this long ends just after the tick begins.
uint64_t MicrosUntil(DWORD tick);

// Timers come on the platform's tick (the desktop backend's wait says why 16
// ms): a timer due at `deadline` is met at the first multiple of TimerTickMs
// of the tick count at or after it.
constexpr DWORD TimerTickMs = 16;
constexpr DWORD TimerTickAtOrAfter(DWORD deadline)
{
    return deadline + (TimerTickMs - deadline % TimerTickMs) % TimerTickMs;
}

}  // namespace tick_count
