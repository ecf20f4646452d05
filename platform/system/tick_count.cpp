#include "platform/system/tick_count.h"

#include <ctime>

#include "platform/layer_record.h"

namespace {

// The clock's part of the layer's record, by the names the code uses.
const bool& virtualClock = platform::layer.clock.virtualClock;
DWORD& virtualNow = platform::layer.clock.virtualNow;

#if defined(__EMSCRIPTEN__)
// A browser has no boot-time clock; the wall clock seeds two visits
// differently, as two starts on the desktop are.
constexpr clockid_t RealClock = CLOCK_REALTIME;
#else
constexpr clockid_t RealClock = CLOCK_BOOTTIME;
#endif

uint64_t BootTimeMicroseconds()
{
    timespec now{};
    clock_gettime(RealClock, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

DWORD BootTimeMilliseconds() { return static_cast<DWORD>(BootTimeMicroseconds() / 1000u); }

}  // namespace

DWORD GetTickCount() { return virtualClock ? virtualNow : BootTimeMilliseconds(); }

namespace tick_count {

void SetVirtual(DWORD now) { virtualNow = now; }

uint64_t MicrosUntil(DWORD tick)
{
    const uint64_t micros = virtualClock ? 0 : BootTimeMicroseconds();
    const DWORD now = virtualClock ? virtualNow : static_cast<DWORD>(micros / 1000u);
    // Tick 5 seen from 4294967290 gives 11 ahead, not a huge negative distance.
    const auto ahead = static_cast<int32_t>(tick - now);
    if (ahead <= 0) return 0;
    // Takes off the part of the current millisecond already gone: 3 ms ahead, 400 microseconds in,
    // leaves 2600.
    return static_cast<uint64_t>(ahead) * 1000u - micros % 1000u;
}

int64_t MicrosLeftToTick(std::optional<DWORD> deadline)
{
    if (!deadline) return -1;
    // Tested before rounding: at 101 a deadline of 100 is due, though its tick, 112, is still
    // ahead.
    if (static_cast<int32_t>(*deadline - GetTickCount()) <= 0) return 0;
    return static_cast<int64_t>(MicrosUntil(TimerTickAtOrAfter(*deadline)));
}

}  // namespace tick_count
