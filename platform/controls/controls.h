// The control classes of the layer's dialogs: BUTTON (push buttons, check
// boxes, radio buttons and group boxes), EDIT (single-line, optionally
// masked), STATIC (text and icon pictures) and SCROLLBAR (horizontal).
//
// Each control's window owns its record (its class state, freed with the
// window): its id, style, text and the state of its class. Painting is a
// function of the record onto a canvas of the control's size, so that it can
// be checked without a screen; Repaint copies that canvas onto the control's
// window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/drawing/draw.h"
#include "platform/wipe.h"

namespace controls {

enum class Kind { Button, Edit, Static, ScrollBar };

// An edit that is given no limit takes this many characters.
constexpr size_t DefaultEditLimit = 30000;
// Pixels between an edit's border and its text.
constexpr int EditMargin = 3;

// The parts of a scroll bar, as the mouse can hold them.
enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct Control : window_table::ClassState {
    Kind kind = Kind::Static;
    HWND window = 0;
    WORD id = 0;
    DWORD style = 0;
    std::string text;
    int width = 0;
    int height = 0;
    bool enabled = true;
    bool focused = false;
    // Buttons: pressed while the mouse or Space holds it down.
    bool pressed = false;
    bool mouseDown = false;
    bool spaceDown = false;
    // Edits.
    size_t limit = DefaultEditLimit;
    size_t caret = 0;
    // Icon pictures.
    HICON icon = 0;
    // Check boxes and radio buttons: 0 clear, 1 checked.
    UINT check = 0;
    // Scroll bars: the range, the position, and what the mouse holds.
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    ScrollPart held = ScrollPart::None;
    int trackPosition = 0;   // while the thumb is dragged
    int grabOffset = 0;      // pixels from the thumb's left edge to where it was taken
    bool repeating = false;  // the held part repeats at the fast rate
    int mouseX = 0;          // where the mouse was last seen while held
    int mouseY = 0;

    // The record goes with its window; an edit's text may be a password.
    ~Control() override { wipe::String(text); }
};

// Registers BUTTON, EDIT, STATIC and SCROLLBAR (again after the layer was reset).
BOOL RegisterClasses();

// The kind a class name makes (case-insensitive); false for other classes.
bool KindOfClass(std::string_view className, Kind* kind);

// Gives a control just made by CreateWindowEx its record, with the template's
// id, style and text and its size in pixels; false when `window` is no window.
bool Attach(HWND window, Kind kind, WORD id, DWORD style, std::string_view text, int width,
            int height);
// The record of a control window, or nullptr for any other window.
Control* Find(HWND window);

// Text of a control; SetText also repaints and, for edits, notifies.
void SetText(Control& control, std::string_view text);

// The parent hears WM_COMMAND: wParam the id, lParam MAKELPARAM(window, code).
void Notify(const Control& control, WORD code);

// Paints the control as it looks now.
void Paint(const Control& control, draw::Canvas& canvas);
void Repaint(const Control& control);

// What the edit shows: its text, or one '*' per character when masked.
std::string Shown(const Control& edit);
// Whether one more character fits: under the limit, and (without horizontal
// scrolling) inside the width between the margins.
bool EditTakes(const Control& edit, char c);

// The messages every class answers the same way: enabling, focus, painting,
// text and destruction. False when the class must handle the message itself.
bool HandleCommon(Control& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// ---- Class procedures (one file each) ----------------------------------------------
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void PaintButton(const Control& button, draw::Canvas& canvas);
void PaintEdit(const Control& edit, draw::Canvas& canvas);
void PaintStatic(const Control& label, draw::Canvas& canvas);
void PaintScrollBar(const Control& bar, draw::Canvas& canvas);

// Is this a push button (default or not)?
bool IsPushButton(const Control& control);
// Check boxes (automatic or not), radio buttons (automatic or not), group boxes.
bool IsCheckBox(const Control& control);
bool IsRadioButton(const Control& control);
bool IsGroupBox(const Control& control);

// A group box's frame is this many pixels deep on each side below its title
// band; the title band is as high as a line of the dialog font.
constexpr int GroupBoxEdge = 2;
int GroupBoxTitleHeight();

// Clicks a button as the mouse or Space does: an automatic check box toggles,
// an automatic radio button is selected and clears the others of its group;
// then the parent hears BN_CLICKED.
void ClickButton(Control& button);

// The controls of the group `control` belongs to, in creation order: from the
// nearest control at or before it with WS_GROUP up to the next one with
// WS_GROUP (not included). Siblings that are not controls are left out.
std::vector<HWND> GroupOf(HWND control);

// ---- Scroll bar layout ------------------------------------------------------------
// Where the parts of a horizontal bar lie, in pixels from its left edge. The
// arrows are square (as wide as the bar is high, but at most a third of its
// width), and so is the thumb; there is no thumb when the range is empty or
// the trough has no room for one.
struct ScrollLayout {
    int arrow;        // width of each arrow box
    int troughLeft;   // first pixel of the trough
    int troughRight;  // one past its last pixel
    int thumbWidth;   // 0: no thumb
    int thumbLeft;    // where the thumb starts for the position laid out
};
ScrollLayout LayOutScrollBar(const Control& bar, int position);
// The position whose thumb starts nearest `thumbLeft` (clamped to the range).
int ScrollPositionAt(const Control& bar, int thumbLeft);
// The part of the bar under (x, y) with the thumb where `position` puts it.
ScrollPart ScrollPartAt(const Control& bar, int position, int x, int y);
// A held arrow or page part repeats after this delay, then at this interval.
constexpr UINT ScrollRepeatDelay = 400;
constexpr UINT ScrollRepeatInterval = 50;

}  // namespace controls
