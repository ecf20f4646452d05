// The frame the layer hands its backend: the composed screen, its palette,
// what changed since the frame before, and the visible top-level windows.
#pragma once

#include "platform/backend.h"

namespace display_frame {

// Composes the screen and describes it. "Changed" is measured from the frame
// Build returned last; the frame stays valid until the next call. Its palette
// holds the colours shown, unless the backend lets colours wait
// (BackendOps::coloursWait).
const DisplayFrame& Build();

// The frame Build returned last, any colours that wait written into its
// palette: what reads a frame at a moment of its own (a headless run's
// snapshot, a still picture) reads it through this.
const DisplayFrame& Resolved();

}  // namespace display_frame
