// Converting the layer's 8-bit system-palette screen into 32-bit pixels.
//
// Needs only the C++ library, so it can be tested and measured without a
// display. A lookup table of 256 ready-made pixel values in the target format
// is built whenever the palette changes; a frame is then one table look-up per
// pixel. Only 32-bit targets are handled; other depths go through an
// intermediate 32-bit surface (sdl_video.cpp).
//
// The look-up runs in one of several ways, picked once at run time among
// those the processor has; every way gives the same pixels. The pair table's
// way depends on the picture rather than the processor: the presenter takes
// it for a held picture whose neighbouring indices suit it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pixels {

using PixelTable = std::array<uint32_t, 256>;

enum class ConvertPath {
    Plain,       // one table load per pixel (SSE2 streaming stores where there is SSE2)
    Avx2,        // eight table loads per gather
    Avx512Vbmi,  // byte permutes over the table's four 256-byte channels, 64 pixels a step
    Pairs,       // one load per two pixels from a table of every pair (convert_pairs.h)
};
const char* ConvertPathName(ConvertPath path);
// The ways this processor can run, Plain first.
std::vector<ConvertPath> AvailableConvertPaths();
// The way ConvertIndexed takes: the one of them (but Pairs) that converted a
// sample fastest, measured at the first call.
ConvertPath ChosenConvertPath();

// A way and the least time it took on the sample.
struct PathTime {
    ConvertPath path;
    double seconds;
};
// How much faster than the plain way another must be to be taken: a near tie
// on a small sample says little about whole frames, and a wrong pick costs
// every frame of the run.
inline constexpr double PickMargin = 0.1;
// Of the times of the available ways, the way to take: the fastest of those
// at least PickMargin faster than the plain way, else the plain way.
ConvertPath PickFastest(const std::vector<PathTime>& best);

// Writes width x height pixels: dst row y starts at dst + y * dstPitch bytes,
// src row y at src + y * srcStride bytes.
void ConvertIndexed(const uint8_t* src, int srcStride, int width, int height,
                    const PixelTable& table, void* dst, int dstPitch);
// The same through a given way, which must be one of AvailableConvertPaths().
void ConvertIndexedWith(ConvertPath path, const uint8_t* src, int srcStride, int width, int height,
                        const PixelTable& table, void* dst, int dstPitch);

// Writes a width x height block of pixels (dst row y at dst + y * dstPitch
// bytes): the part of a screenWidth x screenHeight screen of indices (rows
// screenWidth bytes apart) whose top-left corner is at left, top. Whatever of
// the block lies off the screen becomes `outside`. The screen's part goes
// through `path`, one of AvailableConvertPaths().
void ConvertRegion(const uint8_t* screen, int screenWidth, int screenHeight, int left, int top,
                   const PixelTable& table, uint32_t outside, void* dst, int dstPitch, int width,
                   int height, ConvertPath path = ChosenConvertPath());

// Whether the pair table's way suits the indices of a width x height block
// (rows `stride` bytes apart) better than the chosen way.
bool PairsSuit(const uint8_t* src, int stride, int width, int height);

}  // namespace pixels
