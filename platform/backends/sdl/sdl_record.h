// The SDL backend's state: one record made of the connection's (State,
// sdl_internal.h) and each file's part, the part's type beside that file's
// other declarations. Each file reaches its part by the names its code uses.
// Not for use outside this folder.
#pragma once

#include <optional>
#include <vector>

#include "platform/backends/sdl/sdl_cover_scale.h"
#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/backends/sdl/sdl_wayland.h"
#include "platform/backends/sdl/sdl_x11.h"
#include "platform/backends/sdl/sdl_x11_cover.h"

namespace sdl_backend::detail {

struct Record {
    State state;                                 // Get()
    Video video;                                 // sdl_video.cpp
    present::Part present;                       // sdl_present.cpp
    desktop::Part desktop;                       // sdl_desktop.cpp
    bool coverOn = false;                        // sdl_cover.cpp
    std::vector<Magnified> shownDialogs;         // sdl_cover_scale.cpp
    ConnectionWatch watch;                       // sdl_connection.cpp
    x11_cover::Cover x11Cover;                   // sdl_x11_cover.cpp
    wayland_cover::Covers waylandCovers;         // sdl_wayland_cover.cpp
    X11Errors x11Errors;                         // sdl_x11.cpp
    DropShield drops;                            // sdl_x11_drops.cpp
    bool attachFailed = false;                   // sdl_x11_image.cpp
    std::optional<scale::Sources> scaleSources;  // sdl_scale.cpp: read at the first need
};

extern Record record;

}  // namespace sdl_backend::detail
