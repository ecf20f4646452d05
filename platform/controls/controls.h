// The control classes of the layer's dialogs: BUTTON (push and default push
// buttons), EDIT (single-line, optionally masked) and STATIC (text and icon
// pictures).
//
// Each control keeps a record here, keyed by its window: its id, style, text
// and the state of its class. Painting is a function of the record onto a
// canvas of the control's size, so that it can be checked without a screen;
// Repaint copies that canvas onto the control's window.
#pragma once

#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "platform/draw.h"

namespace controls {

enum class Kind { Button, Edit, Static };

// An edit that is given no limit takes this many characters.
constexpr size_t DefaultEditLimit = 30000;
// Pixels between an edit's border and its text.
constexpr int EditMargin = 3;

struct Control {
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
};

// Registers BUTTON, EDIT and STATIC (again after the layer was reset).
BOOL RegisterClasses();

// The kind a class name makes (case-insensitive); false for other classes.
bool KindOfClass(std::string_view className, Kind* kind);

// Takes in a control just made by CreateWindowEx, with the template's id,
// style and text and its size in pixels.
Control& Attach(HWND window, Kind kind, WORD id, DWORD style, std::string_view text, int width,
                int height);
// The record of a control window, or nullptr for any other window.
Control* Find(HWND window);
void Forget(HWND window);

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

void PaintButton(const Control& button, draw::Canvas& canvas);
void PaintEdit(const Control& edit, draw::Canvas& canvas);
void PaintStatic(const Control& label, draw::Canvas& canvas);

// Is this a push button (default or not)?
bool IsPushButton(const Control& control);

}  // namespace controls
