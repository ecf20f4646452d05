// The X11 side of an SDL window, for the code that asks the X server itself.
// Not for use outside this folder.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <set>
#include <utility>
#include <vector>

// Xlib's wire form of an event (X11/Xproto.h, whose types clash with the layer's).
struct _xEvent;  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): Xlib's name

namespace sdl_backend::detail {

struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
};

// The window's display and X window; empty when it is not an X11 window.
X11Window X11Of(SDL_Window* window);

Atom AtomOf(Display* display, const char* name);
// Whether a window manager that follows the desktop conventions runs: it
// names its check window on the root.
bool ManagerRuns(Display* display);
// A client message about the window to the window manager, at most five
// 32-bit values of data.
void SendToManager(const X11Window& x, Atom type, const std::vector<long>& data);

// X errors are survived: any client can make one of ours fail (a message
// naming a window that does not exist, a resource of ours freed), and Xlib's
// own handler ends the program. Each kind (error, request) is reported once
// on the debug output. The connection's loss ends the program as
// DisplayGone (sdl_internal.h) does. Installed once the display is open, over SDL's.
void InstallErrorHandlers();
// Drag and drop messages to SDL's windows are dropped before SDL sees them:
// the program takes no drops, and SDL trusts what they name (one naming atoms
// that do not exist crashes it). Once per connection.
void IgnoreDragAndDrop(Display* display);
// The one who hears of every error as it comes (from within the handler:
// it may make no request); null for none.
void WatchErrors(void (*watcher)(const XErrorEvent& error));

// sdl_x11.cpp's part of the backend's record (sdl_record.h).
struct X11Errors {
    void (*watcher)(const XErrorEvent&) = nullptr;
    std::set<std::pair<int, int>> reported;  // the kinds already reported: a handful at most
};

// sdl_x11_drops.cpp's part: the connection whose drag-and-drop messages are
// dropped, their types, and Xlib's conversion of client messages before.
struct DropShield {
    Display* display = nullptr;
    Atom messages[6] = {};  // the drag-and-drop messages' types
    Bool (*convert)(Display*, XEvent*, _xEvent*) = nullptr;
};
// That part, for sdl_x11_drops.cpp: beside Xlib's internals, whose BOOL is
// not the layer's, it cannot see the record.
DropShield& Drops();

}  // namespace sdl_backend::detail
