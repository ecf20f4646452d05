// What the SDL window shows of the layer's frame.
//
// Outside saver mode the backend shows an ordinary desktop window that frames
// just the frame's visible top-level windows (the setup dialog and whatever it
// opens), titled with the active window's caption; in saver mode it covers
// every monitor. Arithmetic on the frame's data only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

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

// The places of the frame's windows, bottom first.
std::vector<RECT> WindowPlaces(const DisplayFrame& frame);
// The title of the frame's active window, or `fallback` when there is none or
// it has no title; in the layer's one-byte (ANSI) characters.
std::string ActiveTitle(const DisplayFrame& frame, const char* fallback);

}  // namespace sdl_backend
