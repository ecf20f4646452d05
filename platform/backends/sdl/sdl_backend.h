// The SDL2 backend: the layer's screen shown in one real window on the real
// display, with real keyboard and mouse input.
//
// Needs SDL2 (video only) and a running display server that a user sees
// (X11 or Wayland; SDL's invisible drivers only when SDL_VIDEODRIVER names
// one). Implements every BackendOps entry: the screen is the bounding box of
// all monitors when it opens, and the monitors are the X server's RandR
// monitors (else SDL's displays), read again as they come and go. In saver
// mode the cursor is hidden and the screen covered: on X11 by windows of our
// own on a connection of our own, held as screen lockers hold theirs
// (x11/x11_cover.h: override-redirect, raised over anything mapped or
// restacked, put back or made again, grabs held to the end, X errors
// survived; under XWayland a fullscreen window per output); on a Wayland
// compositor one fullscreen window per output (wayland/wayland_cover.cpp), whose
// pointer is neither read before it moves nor moved, and which holds no idle
// inhibitor. Over the cover the layer's dialogs are shown at the scale of
// platform/pixels/scale.h on a dense screen (pixels/magnified.h). Otherwise each of the
// frame's visible top-level windows is a borderless desktop window of its own
// showing that window's picture, titled with its caption, at that scale
// (sdl_desktop.cpp): its close button is that window's close, dragging its
// caption is the window manager's move, reported back as the window's move,
// and the desktop's focus as the window's. Presents are paced to the display's
// refresh rate. An X error never ends the program; the display's loss ends it
// with status 2 (DisplayGone). Not implemented: audio, game controllers.
//
// Test hook: if the environment sets ORVANE_READY_FD=N, the backend writes
// "READY\n" to file descriptor N once, after the first frame is on screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace sdl_backend {

// Connects to the display. Returns nullptr and a one-line reason (no display,
// server unreachable, no monitor) on failure. The window itself is created on
// the first present or when saver mode is turned on, so cursorPos works before
// any window exists. Each desktop window shows `icon` as its window icon (none
// when it is empty or its pixels do not fill its size).
const BackendOps* Open(std::string& error, WindowIcon icon = {});
// Destroys the window and disconnects; grabs and cursor are released.
void Close();

// True once a frame has been shown.
bool FirstFramePresented();

// Figures for probes and benchmarks.
struct PresentStats {
    const char* path = "none";     // "surface" or "texture"
    uint64_t presents = 0;         // frames shown
    uint64_t deferred = 0;         // present calls that came too soon after a frame
    uint64_t convertMicros = 0;    // total time spent converting indices to pixels
    uint64_t convertedPixels = 0;  // how many pixels were converted, in all
};
PresentStats Stats();

}  // namespace sdl_backend
