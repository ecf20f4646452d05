// The frame step: the unit of work that keeps the picture alive. Each step lets
// the palette advance and, unless a finished image is being held, composes one
// scanline or one row of blocks. An image is painted in passes of 16-pixel
// blocks, 8-pixel blocks, then single pixels (2-pixel blocks on a low-colour
// display); then it is held for the image duration while the next one is
// already prepared.
#pragma once

#include "engine/picture.h"
#include "platform/types.h"

// One step at `now`; what it changed is in picture.step. Returns the tick count
// at which a step next has something to do: `now` while painting (a step is
// due at once), else the next palette tick or the end of the hold, whichever
// comes first. Steps before that moment would change nothing.
DWORD FrameStep(Picture& picture, DWORD now);
