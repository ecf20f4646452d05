// What the SDL window shows of the layer's screen, and what it asks of the
// layer's windows.
//
// Outside saver mode the backend shows an ordinary desktop window that frames
// just the layer's visible top-level windows (the setup dialog and whatever it
// opens), titled with the active window's caption; in saver mode it covers
// every monitor. The rectangle arithmetic needs nothing but the C++ library;
// the rest uses the layer's public window calls only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace sdl_backend {

// A rectangle of the layer's screen, in screen pixels.
struct Area {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Area&) const = default;
};

// The part of a screenWidth x screenHeight screen that frames `windows`
// (screen rectangles): their bounding box clipped to the screen. When that is
// empty (nothing visible, say between one dialog and the next), `previous`
// when given, so the window does not jump about; otherwise the whole screen.
Area FramingArea(const std::vector<RECT>& windows, int screenWidth, int screenHeight,
                 std::optional<Area> previous);

// The rectangles of the layer's visible top-level windows, bottom first.
std::vector<RECT> VisibleTopLevelRects();
// The caption of the layer's active window, or `fallback` when there is none
// or it has no caption; in the layer's one-byte (ANSI) characters.
std::string ActiveCaption(const char* fallback);

}  // namespace sdl_backend
