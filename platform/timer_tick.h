// The platform's timer tick, which a real-display backend's wait follows.
//
// Timers come on the platform's tick: a deadline still ahead is met at the
// first multiple of TimerTickMs of the tick count at or after it, as a
// system clock tick would, and the wait ends just after that tick begins. The
// saver asks for a timer every millisecond, as often as the platform will
// deliver. Each wake costs 0.1 to 0.2 ms of CPU here, and holding a 1080p
// picture at the default rate costs about 2.3 ms for each of its 15.6 palette
// steps a second, so ticks of 4 ms made the program cost 7 % of a core, 8 ms
// about 5 %, 16 ms about 4 %. On this tick the default palette step of 64 ms
// is kept exactly (a wait of a whole period after each delivery drifts, as
// every wake comes a little late) and faster steps become multiples of 16 ms.
// Painting is not slowed: a tick that paints outlasts the 1 ms period, so the
// next is due at once, and a picture is done in under a second. Input is
// never held back: it ends a wait at once.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace timer_tick {

constexpr DWORD TimerTickMs = 16;

// Microseconds until the deadline's tick, 0 if the deadline has come; -1
// for no deadline.
int64_t MicrosLeft(std::optional<DWORD> deadline);

}  // namespace timer_tick
