// What the ways from the layer's screen to a window's pixels share: a part
// of the screen, the rows that changed, and how a frame differs from the one
// shown before. Arithmetic only.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pixels {

// A rectangle of the layer's screen (or of the display's), in pixels.
struct Area {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Area&) const = default;
};

// Rows top to bottom - 1 (none when equal).
struct Rows {
    int top = 0;
    int bottom = 0;
    bool operator==(const Rows&) const = default;
    bool Empty() const { return top >= bottom; }
    // These rows and `more`, as the rows between the first and the last.
    void Add(Rows more)
    {
        if (more.Empty()) return;
        if (Empty()) {
            *this = more;
            return;
        }
        top = std::min(top, more.top);
        bottom = std::max(bottom, more.bottom);
    }
};

// What differs from the frame shown last.
struct FrameChange {
    bool convertAll = true;  // every pixel (colours moved, a new or moved window, the first frame)
    int top = 0;             // else the window's rows top to bottom - 1 (none when equal)
    int bottom = 0;
    bool sendAll = true;  // the whole window reaches its server again (it was exposed)
    // The rows of a target `height` rows high to convert.
    Rows ToConvert(int height) const
    {
        const int first = convertAll ? 0 : std::clamp(top, 0, height);
        return Rows{first, convertAll ? height : std::clamp(bottom, first, height)};
    }
};

// What converting took.
struct ConvertStats {
    uint64_t micros = 0;
    uint64_t pixels = 0;
};

}  // namespace pixels
