// The conversion two pixels at a time: a table of the pixels of every pair of
// neighbouring indices, 65536 of them, so that one load gives two pixels
// (convert.cpp's Pairs way).
//
// The table is 512 KB, as large as a core's second-level cache on many
// processors: it pays where the screen's neighbouring pairs are few enough
// that the part of it they use stays there. The smooth waves of most
// pictures use a few thousand pairs; a finely grained one uses most of them,
// and then the plain way is faster.
#pragma once

#include <cstdint>

#include "platform/pixels/convert.h"

namespace pixels::pairs {

// Writes width x height pixels as ConvertIndexed does, through the pair table
// of `table` (built again only when `table` differs from the last one's).
void Convert(const uint8_t* src, int srcStride, int width, int height, const PixelTable& table,
             void* dst, int dstPitch);

// Whether the neighbouring pairs of a width x height screen (rows `stride`
// bytes apart) are few enough for the pair table to pay.
bool Suit(const uint8_t* screen, int stride, int width, int height);

}  // namespace pixels::pairs
