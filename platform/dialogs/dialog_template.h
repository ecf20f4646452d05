// Dialog templates: how the program describes a dialog as data, and the
// lookup by number.
//
// A template gives the dialog's window style, its position and client size in
// dialog units, its caption and font, and its controls in order; that order is
// the tab order and the order mnemonics and groups are searched in. A control
// names its window class ("BUTTON", "EDIT", "STATIC", "SCROLLBAR", "LISTBOX"),
// its text, its id (0xFFFF for a control the program never asks for), its
// place and size in dialog units from the client area's top-left, and its
// window style with the class's own style bits in the low word.
//
// Dialog units: a horizontal unit is a quarter of the dialog font's average
// character width and a vertical unit an eighth of its line height; the layer
// fixes these base units at 6 x 13 pixels for the 8-point dialog font, so that
// layouts do not move with the face that happens to be installed.
#pragma once

#include <span>

#include "platform/types.h"

struct DialogItemTemplate {
    const char* className;
    const char* text;
    WORD id;
    int16_t x, y, cx, cy;
    DWORD style;
};

struct DialogTemplate {
    UINT id;
    DWORD style;
    int16_t x, y, cx, cy;
    const char* caption;
    const char* fontName;  // any face maps to the layer's sans-serif face
    WORD pointSize;
    std::span<const DialogItemTemplate> items;
};

namespace resources {
// The program's dialog templates, defined in resources/.
std::span<const DialogTemplate> DialogTemplates();
}  // namespace resources

namespace dialog_units {

constexpr int BaseX = 6;   // pixels per four horizontal units
constexpr int BaseY = 13;  // pixels per eight vertical units

constexpr int ToPixelsX(int units) { return units * BaseX / 4; }
constexpr int ToPixelsY(int units) { return units * BaseY / 8; }

}  // namespace dialog_units

// The template with this number, or nullptr.
const DialogTemplate* FindDialogTemplate(UINT id);
