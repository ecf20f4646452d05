// The cover on a Wayland compositor: one fullscreen window on each output,
// each showing its output's part of the layer's screen through buffers of our
// own in shared memory. SDL still makes the windows (the shell's roles,
// fullscreen, input); we only attach, damage and commit their surfaces. Not
// for use outside this folder.
//
// The compositor gives no global pointer: an input position is the window's
// output's corner plus the position in the window, and the pointer cannot be
// moved or read before it moves.
#pragma once

#include <SDL.h>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_events.h"
#include "platform/backends/sdl/sdl_present.h"

struct wl_display;

namespace sdl_backend::detail {

// SDL's video driver is Wayland's.
bool OnWayland();
// Whether the connection to the compositor has failed (it went away).
bool WaylandConnectionLost();

// Makes a fullscreen window on every output; returns the first, or null
// (with the reason reported) when none could be made.
SDL_Window* OpenOutputCovers(const char* title);
bool HasOutputCovers();
// Destroys every window OpenOutputCovers made, the first included.
void CloseOutputCovers();
// Outputs came or went: a window for each output there is now, and none for
// one that went (the compositor would move it onto another); the backend's
// monitors read again. Returns whether anything changed.
bool FollowOutputs();

// Shows the frame's screen in each window: at once where the compositor is
// ready for a frame, else as soon as it asks for one (OutputCoversWork).
bool PresentOutputs(const DisplayFrame& frame, const FrameChange& change, PresentStats& stats);
// Takes what the compositor said and shows what was owed to it.
void OutputCoversWork();
// The connection the windows are on, for waiting on it.
wl_display* OutputCoversDisplay();

// Where the event's window starts on the layer's screen.
WindowOrigin OutputOrigin(const SDL_Event& event);
// The window that just got the keyboard holds the compositor's shortcuts.
void OutputCoverFocused(const SDL_Event& event);

}  // namespace sdl_backend::detail
