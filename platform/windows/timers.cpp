#include "platform/windows/timers.h"

#include <vector>

#include "platform/layer_record.h"
#include "platform/system/tick_count.h"

namespace {

using timers::TimerRecord;

// The timers' part of the layer's record, by the names the code uses.
std::vector<TimerRecord>& timerList = platform::layer.timers.timerList;
const bool& refuseNew = platform::layer.timers.refuseNew;
const bool& honourDeferrals = platform::layer.timers.honourDeferrals;

// Milliseconds from the timer's setting to its next delivery: its due time,
// or where a deferral is honoured, the first moment of its rhythm (the due
// time plus whole periods) at or after the moment worth delivering.
uint64_t UntilDelivery(const TimerRecord& timer)
{
    const uint64_t untilDue = timer.dueAt - timer.setAt;
    if (!honourDeferrals || !timer.deferred) return untilDue;
    const uint64_t untilWorth = timer.worthAt - timer.setAt;
    if (untilWorth <= untilDue) return untilDue;
    const uint64_t late = untilWorth - untilDue;
    // A timer of the shortest period (the saver's) needs no division.
    const uint64_t periods = timer.period == 1 ? late : (late + timer.period - 1) / timer.period;
    return untilDue + periods * timer.period;
}

// The token SetTimer gives for a timer: its id, except that id 0 gives 1,
// since a token of 0 means that no timer was made.
UINT TokenOf(UINT id) { return id == 0 ? 1 : id; }

}  // namespace

UINT SetTimer(HWND window, UINT id, UINT period, TIMERPROC callback)
{
    if (refuseNew || !IsWindow(window)) return 0;
    if (period == 0) period = 1;  // the shortest period the clock can tell
    const DWORD now = GetTickCount();
    for (TimerRecord& timer : timerList) {
        if (timer.window == window && timer.id == id) {
            timer = TimerRecord{window, id, period, now + period, now, callback};
            return TokenOf(id);
        }
    }
    timerList.push_back(TimerRecord{window, id, period, now + period, now, callback});
    return TokenOf(id);
}

BOOL DeferTimer(HWND window, UINT id, DWORD until)
{
    for (TimerRecord& timer : timerList) {
        if (timer.window == window && (timer.id == id || TokenOf(timer.id) == id)) {
            // A moment not ahead (more than 2^31 ms ahead reads as passed) defers nothing.
            const DWORD ahead = until - GetTickCount();
            timer.deferred = ahead != 0 && ahead <= 0x7FFFFFFFu;
            timer.worthAt = until;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL KillTimer(HWND window, UINT id)
{
    for (auto it = timerList.begin(); it != timerList.end(); ++it) {
        // Killed by its id or by the token SetTimer gave for it.
        if (it->window == window && (it->id == id || TokenOf(it->id) == id)) {
            timerList.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

namespace timers {

// An answer in an optional came back through a byte store read as a word, a
// stall on the path of every timer message; an out parameter has none.
bool Next(DWORD now, Due* due)
{
    const TimerRecord* best = nullptr;
    DWORD bestWait = 0;
    for (const TimerRecord& timer : timerList) {
        // A timer already overdue waits 0.
        const uint64_t sinceSet = now - timer.setAt;
        const uint64_t untilDue = UntilDelivery(timer);
        const DWORD wait = sinceSet >= untilDue ? 0 : static_cast<DWORD>(untilDue - sinceSet);
        if (best == nullptr || wait < bestWait) {
            best = &timer;
            bestWait = wait;
        }
    }
    if (best == nullptr) return false;
    *due = Due{best->window, best->id, now + bestWait};
    return true;
}

void Delivered(HWND window, UINT id, DWORD now)
{
    for (TimerRecord& timer : timerList) {
        if (timer.window == window && timer.id == id) {
            timer.setAt = now;
            timer.dueAt = now + timer.period;
            timer.deferred = false;
        }
    }
}

TIMERPROC Callback(HWND window, UINT id)
{
    for (const TimerRecord& timer : timerList) {
        if (timer.window == window && timer.id == id) return timer.callback;
    }
    return nullptr;
}

void RemoveAll(HWND window)
{
    std::erase_if(timerList, [window](const TimerRecord& t) { return t.window == window; });
}

void RefuseNew(bool refuse) { platform::layer.timers.refuseNew = refuse; }

}  // namespace timers
