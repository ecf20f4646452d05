// The way frames reach the window: the one place that knows it, so that
// another way can be added beside the two there are.
//
// The window's own surface (shared-memory images on X11) is the default:
// the screen is converted straight into the image the X server reads, and
// only the rows that changed are converted and sent. With no GPU, SDL's
// renderers go through a software GL that costs most of a core at 1080p. An
// accelerated renderer with a streaming texture is used when
// ORVANE_PRESENT=texture, or with ORVANE_PRESENT=auto when the renderer is a
// real GPU (not SDL's software renderer, not Mesa's llvmpipe/softpipe/swrast).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_geometry.h"
#include "platform/pixels/frame_parts.h"

namespace sdl_backend::detail {

using pixels::FrameChange;

// Each window has a way of its own, which lets go of what it made for the
// window when it goes (before the window does).
struct Presenter;
struct PresenterGone {
    void operator()(Presenter* presenter) const;
};
using PresenterHandle = std::unique_ptr<Presenter, PresenterGone>;

// Chooses the way for a newly made window; the cover's draws the layer's
// dialogs magnified on a dense screen (pixels/magnified.h).
PresenterHandle OpenPresenter(SDL_Window* window, bool cover);
// Shows the part `shown` of the frame's screen in the window, each pixel
// scale x scale; the time spent converting is added to `stats`.
bool PresentFrame(Presenter& presenter, SDL_Window* window, const Area& shown, int scale,
                  const DisplayFrame& frame, const FrameChange& change, PresentStats& stats);
const char* PresenterName(const Presenter* presenter);  // "surface", "texture"; "none"
// The layer's point for a point of the window over a dialog shown magnified.
POINT PresenterToLayer(const Presenter* presenter, POINT at);

// x11/fill.cpp: fills the whole window with a pixel of the window surface's
// format on the display server; false where that cannot be done (not X11).
bool FillWindow(SDL_Window* window, uint32_t pixel);

}  // namespace sdl_backend::detail
