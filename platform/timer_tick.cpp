/*
 * Turns an optional deadline into a wait aligned to the tick grid.
 */
#include "platform/timer_tick.h"

#include "platform/tick_count.h"

namespace timer_tick {

int64_t MicrosLeft(std::optional<DWORD> deadline)
{
    if (!deadline) return -1;
    if (static_cast<int32_t>(*deadline - GetTickCount()) <= 0) return 0;
    // The outer remainder leaves multiples alone: 32 stays 32, 33 becomes 48.
    const DWORD onTick = *deadline + (TimerTickMs - *deadline % TimerTickMs) % TimerTickMs;
    return static_cast<int64_t>(tick_count::MicrosUntil(onTick));
}

}  // namespace timer_tick
