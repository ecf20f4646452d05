// The frame step: the unit of work that keeps the saver alive. Each step lets
// the palette advance and, unless a finished image is being held, composes and
// paints one scanline or one row of blocks. An image is painted in passes of
// 16-pixel blocks, 8-pixel blocks, then single pixels (2-pixel blocks on a
// low-colour display); then it is held for the image duration while the next
// one is already prepared.
#pragma once

void FrameStep();
