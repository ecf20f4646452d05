// The system's icons (LoadIcon with no instance): 32 x 32 pictures drawn by
// the layer in the static colours, and the small handles that name them.
#pragma once

#include <array>

#include "platform/drawing/draw.h"
#include "platform/types.h"

namespace system_icons {

constexpr int Size = 32;
// The value of the pixels where the background shows through.
constexpr BYTE Transparent = 0x80;

// Handles LoadIcon gives for the system icons.
constexpr HICON Hand = 1;         // a white hand in a red circle: stop
constexpr HICON Exclamation = 2;  // a black '!' in a yellow triangle

// Size x Size entries, rows from the top.
using IconPicture = std::array<BYTE, Size * Size>;
// nullptr for a handle that is no icon.
const IconPicture* Picture(HICON icon);

// Draws the icon with its top-left at (x, y); nothing for a handle that is no icon.
void Draw(draw::Canvas& canvas, int x, int y, HICON icon);

}  // namespace system_icons
