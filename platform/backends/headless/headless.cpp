#include "platform/backends/headless/headless.h"

#include "platform/gdi.h"
#include "platform/tick_count.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace headless {

namespace {
DWORD startTick = 0;
uint64_t elapsed = 0;

void SetElapsed(uint64_t value)
{
    elapsed = value;
    tick_count::SetVirtual(static_cast<DWORD>(startTick + value));
}
}  // namespace

void Open(int16_t width, int16_t height, display::DeviceKind kind, DWORD start)
{
    display::Open(width, height, kind);
    gdi::Reset();
    window_table::Reset();
    timers::Reset();
    startTick = start;
    tick_count::UseVirtualClock(start);
    SetElapsed(0);
}

void RunUntil(uint64_t offset)
{
    while (elapsed <= offset) {
        const DWORD now = GetTickCount();
        const std::optional<timers::Due> next = timers::Next(now);
        if (!next) break;
        const DWORD wait = next->at - now;
        if (elapsed + wait > offset) break;
        SetElapsed(elapsed + wait);
        timers::Delivered(next->window, next->id, next->at);
        SendMessage(next->window, WM_TIMER, next->id, 0);
    }
    if (offset > elapsed) SetElapsed(offset);
}

uint64_t Elapsed() { return elapsed; }

}  // namespace headless
