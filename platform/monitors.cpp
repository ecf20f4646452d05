/*
 * Each call reads the backend's monitors and the screen's size anew and passes them to the
 * matching rule, so nothing is kept here between calls.
 */
#include "platform/monitors.h"

#include "platform/drawing/display.h"

namespace monitors {

RECT ForCentring()
{
    const BackendOps& ops = backend::Current();
    return ForCentring(ops.monitors(), ops.cursorPos(), display::Width(), display::Height());
}

RECT Holding(const RECT& window)
{
    return Holding(backend::Current().monitors(), window, display::Width(), display::Height());
}

bool InCorner(POINT point)
{
    return Holds(CornerSquare(backend::Current().monitors(), display::Width(), display::Height()),
                 point);
}

}  // namespace monitors
