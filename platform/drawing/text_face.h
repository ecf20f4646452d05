// Where the text layer's glyphs come from: a face for one point size (at 96
// pixels per inch) and weight, answering with its line metrics and with each
// character's one-colour bitmap. The native build reads a face file with
// FreeType (text_freetype.cpp); the web build looks glyphs up in tables made
// from that same face when it is built (platform/drawing/baked_text/).
#pragma once

#include <memory>
#include <vector>

namespace text {

struct Glyph {
    int left = 0;  // from the pen to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<bool> bits;  // rows x width, set where the glyph is inked
};

class Face {
public:
    virtual ~Face() = default;
    virtual int Ascent() const = 0;   // pixels from the top of a line to the baseline
    virtual int Descent() const = 0;  // pixels from the baseline to the line's bottom
    // The glyph of one byte of the program's (Western ANSI) text; an empty glyph
    // when the face has none.
    virtual Glyph Render(unsigned char c) const = 0;
};

// The face for the size and weight, or nullptr when there is none.
std::unique_ptr<Face> OpenFace(int pointSize, bool bold);

}  // namespace text
