// The cover on X11, held the way screen lockers hold theirs: windows of our
// own on a connection of our own, which SDL neither sees nor touches, so no
// focus change of SDL's lets go of a grab. Not for use outside this folder.
//
// On a server of its own: one override-redirect window over the whole root,
// which no window manager frames, moves, hides or sends to another desktop;
// raised again whenever any other window is mapped, raised or restacked (the
// root's substructure is watched); put back on the root, mapped, raised and
// grabbed again at once when another client reparents, unmaps, moves or
// destroys it. The keyboard and the pointer are grabbed on it when it starts
// and held to the end; while another client holds one, it is tried again
// every 100 ms. Under XWayland the compositor decides the stacking and the
// input: one ordinary window per output, asked for the fullscreen state there
// (so the compositor's panels are covered), never fought over.
//
// Any X error of ours is survived (x11.h); when one names a resource of
// the cover, or the window is destroyed, everything is made again. Monitors
// that come, go or move (RandR) are followed at once: the windows are placed
// for the new layout, the layer's monitors are read again and the layer is
// told (InputEvent::DisplayChanged). Input is read from the cover's windows:
// keys through the X input method (so composed and dead keys type as
// elsewhere), buttons and motion in root coordinates; a position over a
// dialog shown magnified is turned back into the layer's.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_present.h"

namespace sdl_backend::detail {

// Makes the cover and takes the grabs; false when the display is not X11 or
// no window could be made (the caller then covers with SDL's).
bool OpenX11Cover();
void CloseX11Cover();
bool X11CoverOpen();

// Shows the frame in every window of the cover.
bool PresentX11Cover(const DisplayFrame& frame, const FrameChange& change, PresentStats& stats);

// The cover's connection, for waiting on it (-1: none).
int X11CoverSocket();
// Whether events wait in Xlib's queue, unread by us.
bool X11CoverHasEvents();
// Takes everything the server sent: keeps the cover, turns input into
// `out`. Returns whether a window's contents were lost and must be shown.
bool X11CoverWork(std::deque<InputEvent>& out);
// When a missing grab or a failed window is to be tried again (NowMicros).
std::optional<uint64_t> X11CoverWorkAt();

// The pointer over the cover: shown (over a dialog) or not.
void X11CoverCursor(bool shown);
// Moves the pointer (screen coordinates); motion that came before is in `out` first.
void X11CoverWarp(int16_t x, int16_t y, std::deque<InputEvent>& out);
void X11CoverBell();

}  // namespace sdl_backend::detail
