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
// Any X error of ours is survived (sdl_x11.h); when one names a resource of
// the cover, or the window is destroyed, everything is made again. Monitors
// that come, go or move (RandR) are followed at once: the windows are placed
// for the new layout, the layer's monitors are read again and the layer is
// told (InputEvent::DisplayChanged). Input is read from the cover's windows:
// keys through the X input method (so composed and dead keys type as
// elsewhere), buttons and motion in root coordinates; a position over a
// dialog shown magnified is turned back into the layer's.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_cover_layout.h"
#include "platform/backends/sdl/sdl_geometry.h"
#include "platform/backends/sdl/sdl_painter.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/backends/sdl/sdl_x11_image.h"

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

// sdl_x11_cover.cpp's part of the backend's record (sdl_record.h): the
// cover's connection, windows, grabs and what is due.
namespace x11_cover {

struct CoverWindow {
    ::Window id = 0;
    CoverPlace place;  // where it was put
    Area at;           // where the server says it is, in root coordinates
    GC gc = nullptr;
    XIC ic = nullptr;
    X11Image image;
    Painter painter{true};
    bool mapped = false;
    bool fresh = true;       // new or resized: every pixel converted and sent
    bool exposed = false;    // its contents were lost
    bool unwritten = false;  // filled by the server, its image not written yet
};

struct Cover {
    Display* display = nullptr;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    PixelMasks masks;
    bool xwayland = false;
    bool share = false;  // shared-memory images, until the server refuses one
    int shmOpcode = 0;
    int randrEvent = -1;  // RandR's first event number, or -1
    Origin origin;        // the corner of the layer's screen, in root coordinates
    std::vector<std::unique_ptr<CoverWindow>> windows;
    Cursor blank = 0;
    Cursor arrow = 0;
    bool cursorShown = false;
    XIM im = nullptr;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    bool keyboard = false;  // the grabs, as far as we know them held
    bool pointer = false;
    std::optional<uint64_t> retryAt;  // NowMicros of the next try
    bool broken = false;              // a resource of ours failed: all is made again
    uint64_t rebuiltAt = 0;           // NowMicros of the last time it was
    bool layoutChanged = false;
    bool raise = false;
    // Under XWayland: a compositor that put two fullscreen windows on one
    // output (it fullscreens a window where its focus is) has override-
    // redirect windows instead, which it shows where they are.
    bool overrideUnderCompositor = false;
    // When to look where the compositor has put them: a while after they
    // last moved, as it may move them more than once on the way.
    std::optional<uint64_t> judgeAt;
};

}  // namespace x11_cover

}  // namespace sdl_backend::detail
