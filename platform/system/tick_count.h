// The millisecond tick count: milliseconds since the system started, unsigned
// 32-bit, wrapping to 0 after 4294967295.
//
// Which clock GetTickCount reads is the backend's choice, taken when the layer
// opens on it (BackendOps::clock). The system's clock is its boot-time clock
// (in a browser, which has none, the wall clock), so two runs of the program
// see different counts. A headless run uses the virtual clock instead: it
// reads 0 when the layer opens and stands still until what drives the
// backend moves it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

DWORD GetTickCount();

namespace tick_count {

// Sets the virtual clock (wrapping as the real one does); the system's clock
// takes no setting.
void SetVirtual(DWORD now);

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
