// The frame's part of the layer's record (layer_record.h): the frame handed
// last and what it was made from, to tell what changed since. For
// display_frame.cpp and the record.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace display_frame {

struct State {
    DisplayFrame frame;
    uint64_t pixelVersion = 0;
    uint64_t paletteVersion = 0;
    uint64_t windowsVersion = 0;
    bool any = false;
    std::vector<uint32_t> ids;  // the windows of the frame before
};

}  // namespace display_frame
