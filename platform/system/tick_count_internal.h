// The clock's part of the layer's record (layer_record.h): which clock
// GetTickCount reads, as the backend said (BackendOps::clock), and the
// virtual one's reading. For tick_count.cpp and the record.
#pragma once

#include "platform/types.h"

namespace tick_count {

struct State {
    bool virtualClock = false;
    DWORD virtualNow = 0;
};

}  // namespace tick_count
