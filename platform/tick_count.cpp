/*
 * Serves the tick count from the boot-time clock or, while the flag is set, from a stored value.
 */
#include "platform/tick_count.h"

#include <ctime>

namespace {

bool virtualClock = false;
DWORD virtualNow = 0;

DWORD BootTimeMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                        static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so 4294967296 ms reads as 0.
    return static_cast<DWORD>(ms);
}

}  // namespace

DWORD GetTickCount()
{
    return virtualClock ? virtualNow : BootTimeMilliseconds();
}

namespace tick_count {

void UseVirtualClock(DWORD start)
{
    virtualClock = true;
    virtualNow = start;
}

// Does not switch clocks; a later UseVirtualClock overwrites this value.
void SetVirtual(DWORD now) { virtualNow = now; }

void UseRealClock() { virtualClock = false; }

bool IsVirtual() { return virtualClock; }

}  // namespace tick_count
