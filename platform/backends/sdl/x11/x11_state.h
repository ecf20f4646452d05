// The X11 part of the backend's record (sdl_record.h): the watch on SDL's connection, the X errors
// heard of, the hook that keeps drag-and-drop messages from SDL, and the
// cover on a connection of its own. Not for use outside this folder.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/backends/sdl/x11/cover_layout.h"
#include "platform/backends/sdl/x11/x11.h"
#include "platform/backends/x11/x11_image.h"
#include "platform/pixels/painter.h"

namespace sdl_backend::detail {

// What SDL's connection has brought, as far as the wait knows (connection.cpp).
struct ConnectionWatch {
    bool asked = false;               // whether a window was asked for its connection
    Display* display = nullptr;       // null: not X11, so SDL waits itself
    unsigned long requestsSeen = 0;   // Xlib's last processed request when SDL last looked
    unsigned long flushedBefore = 0;  // Xlib's next request number at our last flush
    uint64_t lookedAt = 0;            // when SDL last looked
    uint64_t quietAt = 0;             // when a wait last found the socket quiet
};

// The X errors heard of (x11.cpp).
struct XErrors {
    void (*watcher)(const XErrorEvent&) = nullptr;
    std::set<std::pair<int, int>> reported;  // (error, request) kinds said once
};

// The cover's windows and its connection (x11_cover.cpp).
struct CoverWindow {
    ::Window id = 0;
    CoverPlace place;    // where it was put
    Area at;             // where the server says it is, in root coordinates
    ::Window frame = 0;  // the window a compositor put it in (XWayland), or none
    GC gc = nullptr;
    XIC ic = nullptr;
    x11::Image image;
    pixels::Painter painter{true};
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
    pixels::PixelMasks masks;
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

struct X11State {
    ConnectionWatch watch;
    XErrors errors;
    DropShield shield;
    Cover cover;
};
}  // namespace sdl_backend::detail
