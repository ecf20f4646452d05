// The frame the layer hands its backend: the composed screen, its palette,
// what changed since the frame before, and the visible top-level windows.
#pragma once

#include "platform/backend.h"

namespace display_frame {

// Composes the screen and describes it. "Changed" is measured from the frame
// Build returned last; the frame stays valid until the next call.
const DisplayFrame& Build();

}  // namespace display_frame
