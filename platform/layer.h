// Opening the windowing layer on a backend.
//
// Everything the layer keeps (the screen and its surfaces, the drawing
// objects, the windows, classes and the queue, the timers, the clock, the
// frame handed to the backend, the settings files' binding) is one record,
// and Open replaces it whole: a fresh layer, as a program finds it when it
// starts. Until the first Open the layer runs on an inert backend with a
// screen of no pixels.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/drawing/display.h"

namespace platform {

struct Screen {
    int16_t width = 0;
    int16_t height = 0;
    display::DeviceKind kind = display::DeviceKind::Palette;
};

// A fresh layer on the backend, whose data it takes (the clock, whether
// deferrals are honoured, whether colours may wait): a black screen of that
// size and kind, no windows, classes, timers, drawing objects or messages,
// the settings files bound to the configuration folder. The backend's ops
// stay in use until the next Open. The numbers the backend knows windows by
// go on from the layer before, which the backend may outlive.
void Open(const BackendOps& ops, const Screen& screen);

}  // namespace platform
