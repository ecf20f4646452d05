// The compressed data of a GIF image of 8-bit pixels: the minimum code size
// (8), the LZW codes in sub-blocks of at most 255 bytes, and the empty block
// that ends them. Any GIF decoder reads it.
//
// A decoder's table grows by one string with every code and a clear code
// starts it afresh; where the clear codes go is the encoder's choice. Greedy
// matching from a fresh table, the encoder looks ahead over the codes until
// the table has been full for a while (once full, it stays as it is) and ends
// the run with a clear code where the bits per pixel so far are fewest, and
// takes that or a clear code each time the table fills, whichever gives
// fewer bytes. Pictures with little to repeat are thus kept near 9 bits a
// pixel, where clearing only when full gives over 9 (LZW then grows them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends the data of `count` pixels to `out`.
void AppendGifImageData(const uint8_t* pixels, size_t count, std::string& out);
