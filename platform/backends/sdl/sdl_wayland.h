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

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_convert.h"
#include "platform/backends/sdl/sdl_events.h"
#include "platform/backends/sdl/sdl_geometry.h"
#include "platform/backends/sdl/sdl_present.h"

struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_surface;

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

// sdl_wayland_cover.cpp's part of the backend's record (sdl_record.h): the
// connection's objects, each output's window and buffers, the frame shown last.
namespace wayland_cover {

// Rows of a buffer or a window, top to bottom - 1; all of them when `all`.
struct Rows {
    bool all = true;
    int top = 0;
    int bottom = 0;

    void Add(const Rows& more)
    {
        if (all) return;
        if (more.all) {
            *this = more;
            return;
        }
        if (more.top >= more.bottom) return;
        if (top >= bottom) {
            *this = more;
            return;
        }
        top = std::min(top, more.top);
        bottom = std::max(bottom, more.bottom);
    }
    void Clear() { *this = Rows{false, 0, 0}; }
};

struct Buffer {
    wl_buffer* buffer = nullptr;
    uint8_t* pixels = nullptr;
    bool busy = false;  // the compositor may read it
    Rows stale;         // what differs from the screen since it was drawn
};

struct Output {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    Area shown;  // the output's part of the layer's screen
    wl_surface* surface = nullptr;
    wl_surface* queued = nullptr;  // the surface, with its new objects on our queue
    int width = 0;                 // the buffers' size
    int height = 0;
    void* memory = nullptr;
    size_t memorySize = 0;
    std::array<Buffer, 2> buffers;
    wl_callback* frame = nullptr;  // the compositor has not asked for the next frame yet
    Rows damage;                   // what differs from the last commit
    bool owed = false;             // a frame waits for the compositor
};

struct Covers {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    // Each where the compositor's calls for it find it: made and dropped one
    // by one as outputs come and go.
    std::vector<std::unique_ptr<Output>> outputs;
    std::vector<Area> parts;  // the outputs' parts as they were made
    const char* title = "";
    // The frame shown last, which stays valid until the next present.
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    PixelTable table{};
    PresentStats* stats = nullptr;
};

}  // namespace wayland_cover

}  // namespace sdl_backend::detail
