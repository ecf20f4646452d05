// What every way of converting shares: finding a row of the indices and of
// the pixels, and the single look-ups before a row's first aligned pixel and
// after its last whole step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixels::rows {

// Row y of indices `stride` bytes apart.
inline const uint8_t* Source(const uint8_t* src, int stride, int y)
{
    return src + static_cast<std::ptrdiff_t>(y) * stride;
}

// Row y of pixels `pitch` bytes apart.
inline uint32_t* Target(void* dst, int pitch, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) +
                                       static_cast<std::ptrdiff_t>(y) * pitch);
}

// Pixels one at a time from x until `out + x` is aligned to `alignment` bytes
// (or the row ends), for the streaming stores that follow; returns the new x.
inline int LeadIn(const uint8_t* in, uint32_t* out, int x, int width, const uint32_t* lut,
                  uintptr_t alignment)
{
    while (x < width && (reinterpret_cast<uintptr_t>(out + x) & (alignment - 1)) != 0) {
        out[x] = lut[in[x]];
        ++x;
    }
    return x;
}

// Pixels one at a time from x to the row's end.
inline void Tail(const uint8_t* in, uint32_t* out, int x, int width, const uint32_t* lut)
{
    for (; x < width; ++x) out[x] = lut[in[x]];
}

}  // namespace pixels::rows
