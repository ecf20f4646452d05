// The timers' part of the layer's record (layer_record.h). For timers.cpp and
// the record.
#pragma once

#include <vector>

#include "platform/windows/timers.h"

namespace timers {

struct TimerRecord {
    HWND window;
    UINT id;
    UINT period;
    DWORD dueAt;
    DWORD setAt;
    TIMERPROC callback;
    bool deferred = false;
    DWORD worthAt = 0;  // while deferred: no WM_TIMER is worth delivering before it
};

struct State {
    std::vector<TimerRecord> timerList;
    bool refuseNew = false;
    bool honourDeferrals = false;  // the backend's choice (BackendOps::honoursDeferrals)
};

}  // namespace timers
