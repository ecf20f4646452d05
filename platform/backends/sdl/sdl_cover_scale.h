// The layer's dialogs over the cover on a dense screen: the password prompt
// and its message boxes shown at the scale of platform/scale.h, while the
// saver's picture under them stays at the screen's own resolution
// (platform/magnified_dialogs.h), hooked into the cover's presenting and its
// mouse events.
#pragma once

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_convert.h"
#include "platform/backends/sdl/sdl_events.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/magnified_dialogs.h"
#include "platform/scale.h"

namespace sdl_backend {

// The arithmetic is platform/magnified_dialogs.h's, shared with the web page.
using magnified::DrawMagnifiedRow;
using magnified::Magnified;
using magnified::MagnifiedDialogs;
using magnified::Rows;
using magnified::RowsToRedraw;
using magnified::ToLayer;

namespace detail {

// The cover's hooks. Where the frame's dialogs go now, with the rows of the
// cover to convert again for them added to `change`.
FrameChange CoverDialogs(const DisplayFrame& frame, const Area& shown, FrameChange change);
// Draws the dialogs over rows top to bottom - 1 of the window just converted
// (row `top` at `firstRow`, `width` 32-bit pixels a row).
void DrawCoverDialogs(const DisplayFrame& frame, const PixelTable& table, void* firstRow, int pitch,
                      int width, int top, int bottom, const Area& shown);
// Turns a mouse event's position over a magnified dialog back into the
// layer's; `origin` is where the window's corner is on the screen.
void CoverScaleBack(SDL_Event& event, WindowOrigin origin);

}  // namespace detail

}  // namespace sdl_backend
