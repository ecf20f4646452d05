// The conversion's vector ways for x86-64 processors that have them
// (convert.cpp picks one). Each writes the same pixels as the plain way.
#pragma once

#include <cstdint>

#include "platform/pixels/convert.h"

namespace pixels::x86 {

#if defined(__x86_64__)
bool HasAvx2();
bool HasAvx512Vbmi();
void ConvertAvx2(const uint8_t* src, int srcStride, int width, int height, const PixelTable& table,
                 void* dst, int dstPitch);
void ConvertAvx512Vbmi(const uint8_t* src, int srcStride, int width, int height,
                       const PixelTable& table, void* dst, int dstPitch);
#endif

}  // namespace pixels::x86
