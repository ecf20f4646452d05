// Whether a screen fits in the memory the program may use: one rule for every
// program that makes a screen of a size it is given (orvane-render's --size,
// the screen hack's window).
//
// A program keeps some bytes for each pixel of its screen, over everything it
// holds at the screen's size (the screen, the saver window's surface, its own
// images). The screen fits when the allocator grants that many bytes as one
// block: the address-space limit (ulimit -v) and the kernel's commit rules
// answer as they will for the real blocks. The block is given back at once and
// never touched, so asking costs no memory. An allocation that fails all the
// same later (std::bad_alloc) gets the same answer, TooLarge.
#pragma once

#include <cstddef>
#include <string>

namespace screen_memory {

bool Fits(int width, int height, size_t bytesPerPixel);

// The one line that says so: "not enough memory for a WxH screen".
std::string TooLarge(int width, int height);

}  // namespace screen_memory
