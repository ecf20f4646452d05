// The millisecond tick count: milliseconds since the system started, unsigned
// 32-bit, wrapping to 0 after 4294967295.
//
// The real clock reads the system's boot-time clock (in a browser, which has
// none, the wall clock), so two runs of the program see different counts. A
// headless run uses the virtual clock instead: it stands still until the
// backend moves it.
#pragma once

#include <cstdint>
#include <optional>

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

// Timers come on the platform's tick: a deadline still ahead is met at the
// first multiple of TimerTickMs of the tick count at or after it, as a
// system clock tick would, and a real-display backend's wait ends just after
// that tick begins. The saver asks for a timer every millisecond, as often as
// the platform will deliver. Each wake costs 0.1 to 0.2 ms of CPU here, and
// holding a 1080p picture at the default rate costs about 2.3 ms for each of
// its 15.6 palette steps a second, so ticks of 4 ms made the program cost 7 %
// of a core, 8 ms about 5 %, 16 ms about 4 %. On this tick the default palette
// step of 64 ms is kept exactly (a wait of a whole period after each delivery
// drifts, as every wake comes a little late) and faster steps become multiples
// of 16 ms. Painting is not slowed: a tick that paints outlasts the 1 ms
// period, so the next is due at once, and a picture is done in under a second.
// Input is never held back: it ends a wait at once.
constexpr DWORD TimerTickMs = 16;
constexpr DWORD TimerTickAtOrAfter(DWORD deadline)
{
    return deadline + (TimerTickMs - deadline % TimerTickMs) % TimerTickMs;
}

// Microseconds until the deadline's tick, 0 if the deadline has come; -1 for
// no deadline.
int64_t MicrosLeftToTick(std::optional<DWORD> deadline);

}  // namespace tick_count
