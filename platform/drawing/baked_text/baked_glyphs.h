// The glyph tables that orvane-glyphs writes from the native build's faces,
// for a build that cannot read face files (the web page).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/drawing/text_face.h"

namespace baked_text {

struct BakedGlyph {
    int8_t left;
    int8_t top;
    uint8_t width;
    uint8_t rows;
    uint8_t advance;
    uint32_t firstBit;  // index in the face's bits of the glyph's first pixel
};

struct BakedFace {
    int pointSize;
    bool bold;
    int ascent;
    int descent;
    const BakedGlyph* glyphs;  // 256, by byte value
    const uint8_t* bits;       // the glyphs' pixels, rows first, 8 a byte from the high bit
};

// The tables orvane-glyphs wrote.
extern const BakedFace Faces[];
extern const int FaceCount;

// The face of that size and weight among `faces`, or nullptr.
std::unique_ptr<text::Face> OpenFace(const BakedFace* faces, int count, int pointSize, bool bold);

}  // namespace baked_text
