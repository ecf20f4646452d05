// The SDL backend's one record: what its display systems share (sdl_internal.h),
// X11's part (x11/x11_state.h) and the Wayland covers' (wayland/wayland_state.h).
// Each part's code names its part through a reference bound to it. Not for
// use outside this folder.
#pragma once

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/wayland/wayland_state.h"
#include "platform/backends/sdl/x11/x11_state.h"

namespace sdl_backend::detail {

struct Record {
    State shared;
    X11State x11;
    Covers wayland;
};

extern Record record;  // sdl_backend.cpp

}  // namespace sdl_backend::detail
