/*
 * Holds the layer's single state record and resets it for a backend, carrying over only the last
 * window serial.
 */
#include "platform/layer.h"

#include "platform/layer_record.h"

namespace platform {

LayerRecord layer;

void Open(const BackendOps& ops, const Screen& screen)
{
    const uint32_t lastSerial = layer.windows.lastSerial;
    layer = LayerRecord{};
    layer.backend = &ops;
    layer.clock.virtualClock = ops.clock == Clock::Virtual;
    layer.timers.honourDeferrals = ops.honoursDeferrals;
    layer.display = display::State(screen.width, screen.height, screen.kind);
    // Set after the assignment above, which replaces the whole display state.
    layer.display.coloursMayWait = ops.coloursWait;
    layer.windows.lastSerial = lastSerial;
}

}  // namespace platform
