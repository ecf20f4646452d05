// The rules of monitor_rules.h for the backend's monitors, the cursor and the
// screen now.
#pragma once

#include "platform/monitor_rules.h"

namespace monitors {

RECT ForCentring();
RECT Holding(const RECT& window);
bool InCorner(POINT point);

}  // namespace monitors
