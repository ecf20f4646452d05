// Text for the layer's dialogs and controls: a sans-serif face loaded with
// FreeType, measured and drawn in one colour (no anti-aliasing: a palette of a
// few static colours has no shades to blend with) onto a draw::Canvas.
//
// The face file is found at run time: $ORVANE_FONT when set, else a short list
// of standard places for DejaVu Sans. With no file the fonts still answer with
// fixed metrics and draw each character as a small box, so the program keeps
// working on a system without fonts. (The web build has no files to read: its
// glyphs were rasterised from the same face when it was built; text_face.h.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/draw.h"
#include "platform/types.h"

namespace text {

struct Metrics {
    int ascent;        // pixels from the top of a line to the baseline
    int lineHeight;    // pixels from one line to the next
    int averageWidth;  // of the lower-case letters and digits, rounded
};

class Font;

// The font for a point size (at 96 pixels per inch) and weight; fonts are kept
// for the life of the program, so the pointer stays valid.
const Font& Get(int pointSize, bool bold);
// The dialog font: 8 points, regular.
const Font& DialogFont();

Metrics MetricsOf(const Font& font);
int Width(const Font& font, std::string_view text);
// Whether the font drew from a face file (false: the box fallback).
bool HasFace(const Font& font);

// Draws one line with its top at y; pixels outside the canvas are dropped.
void DrawLine(const Font& font, draw::Canvas& canvas, int x, int y, std::string_view text,
              BYTE entry);

// ---- Laying out text in a rectangle ------------------------------------------------
enum class Align { Left, Centre, Right };

struct Layout {
    Align align = Align::Left;
    bool wrap = true;    // break lines at blanks to fit the width
    bool prefix = true;  // "&x" underlines x; "&&" is one '&'
};

struct Line {
    std::string text;    // without the prefix marks
    int underline = -1;  // index in text of the underlined character, or -1
};

// Splits text into lines for the width: at '\n', and (when wrapping) at the
// last blank that lets a line fit; a word longer than the width is broken.
std::vector<Line> LayOut(const Font& font, std::string_view text, int width, const Layout& layout);

// Draws the laid-out text in the rectangle from its top, clipped to it; an
// underlined mnemonic is drawn under its character.
void DrawInRect(const Font& font, draw::Canvas& canvas, const RECT& rect, std::string_view text,
                const Layout& layout, BYTE entry);

// The mnemonic of a control text: the (upper-case) letter after a single '&',
// or 0 when there is none.
char Mnemonic(std::string_view text);

// Forgets the fonts so that the next Get finds the face again (tests switch
// ORVANE_FONT).
void ResetForTests();

}  // namespace text
