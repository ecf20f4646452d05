// The windowing layer's state: one record made of each module's part, each
// part's type in its module's internal header. platform::Open (layer.h)
// replaces it whole. For the layer's own modules: neither the backends nor
// the program include it.
#pragma once

#include "platform/backend.h"
#include "platform/dialogs/dialog_menus.h"
#include "platform/display_frame_internal.h"
#include "platform/drawing/display_internal.h"
#include "platform/drawing/gdi_internal.h"
#include "platform/system/local_memory_internal.h"
#include "platform/system/profile_internal.h"
#include "platform/system/tick_count_internal.h"
#include "platform/windows/timers_internal.h"
#include "platform/windows/window_internal.h"

namespace platform {

struct LayerRecord {
    const BackendOps* backend = nullptr;  // the backend in use; null: the inert one
    tick_count::State clock;
    display::State display;
    gdi::State gdi;
    wm::State windows;
    wm::InputState input;
    timers::State timers;
    display_frame::State frame;
    dialog::MenuState menus;
    profile::State files;
    local_memory::State memory;
};

extern LayerRecord layer;

}  // namespace platform
