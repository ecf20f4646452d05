// The Wayland part of the backend's record (sdl_record.h): the connection's objects on a queue of
// our own, and each output's cover window with its buffers. Not for use outside this folder.
#pragma once

#include <SDL.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backends/sdl/sdl_present.h"
#include "platform/pixels/frame_parts.h"
#include "platform/pixels/painter.h"

namespace sdl_backend::detail {

using pixels::Area;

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
    wl_callback* frame = nullptr;    // the compositor has not asked for the next frame yet
    Rows damage;                     // what differs from the last commit
    bool owed = false;               // a frame waits for the compositor
    pixels::Painter painter{false};  // natively every scale is 1: nothing is magnified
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
    const DisplayFrame* frame = nullptr;
    PresentStats* stats = nullptr;
};

}  // namespace sdl_backend::detail
