// The millisecond tick count: milliseconds since the system started, unsigned
// 32-bit, wrapping to 0 after 4294967295.
//
// The real clock reads the system's boot-time clock, so two runs of the
// program see different counts. A headless run uses the virtual clock instead:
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

}  // namespace tick_count
