// A colour of the system palette, as the layer's frame hands it to a backend:
// the palette's size and one entry's red, green and blue.
#pragma once

#include "platform/types.h"

namespace display {

struct Rgb {
    BYTE red;
    BYTE green;
    BYTE blue;
};

constexpr int SystemPaletteSize = 256;

}  // namespace display
