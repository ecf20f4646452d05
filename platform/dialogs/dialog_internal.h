// The dialog manager's records, shared by its files (the dialog window, the
// modal loop, message boxes, the system menu, the controls, the help window's
// frame); nothing else includes this.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/drawing/draw.h"

namespace dialog {

// How a dialog ended, kept apart from its record so that the modal loop can
// still read it when the dialog's window (and with it the record) has gone.
struct Ending {
    bool ended = false;
    int result = 0;
};

// The commands a system menu has greyed until the program changes it.
std::vector<WPARAM> StandardGreyed();

// A dialog's class state: owned by its window and freed with it.
struct Record : window_table::ClassState {
    HWND window = 0;
    HWND owner = 0;
    DLGPROC procedure = nullptr;
    DWORD style = 0;
    std::string caption;
    std::vector<HWND> controls;  // template order: the tab order
    WORD defaultId = 0;
    HWND savedFocus = 0;  // the control to give the focus back to
    bool active = false;
    std::shared_ptr<Ending> ending = std::make_shared<Ending>();
    std::vector<WPARAM> greyed = StandardGreyed();  // the system menu's greyed commands
};

// The record of a dialog window, or nullptr.
Record* Find(HWND window);
// Where a control is in the dialog's tab order; -1 when it is none of its controls.
int IndexOf(const Record& dialog, HWND control);
// Visible and enabled itself (the dialog may still be hidden while
// WM_INITDIALOG runs without that hiding its controls from Tab).
bool CanTakeFocus(HWND control);

// The next (or previous) control after `from` that can take the focus with Tab;
// from the first (or last) when `from` is none of the dialog's. 0 when none can.
HWND NextTabStop(const Record& dialog, HWND from, bool backwards);
// Moves the focus to a control and lets the default look follow it.
void FocusControl(Record& dialog, HWND control);
// Told by a control of a dialog that it took the focus (by Tab, the mouse or
// a call): the dialog remembers it and the default look follows it.
void ControlFocused(HWND control);

// The modal border, caption bar and face, on a canvas of the dialog's size.
void PaintBorder(const Record& dialog, draw::Canvas& canvas);
// The same look for any framed window of the layer (the help window).
void PaintBorder(draw::Canvas& canvas, std::string_view caption, DWORD style, bool active);

// Whether a mouse message's point (its lParam, in the window's own pixels)
// lies in `rect`.
bool InRect(const RECT& rect, LPARAM lParam);

// Create, optionally centred on the screen instead of placed by the template.
HWND Create(const DialogTemplate& layout, HWND owner, DLGPROC procedure, LPARAM initParam,
            bool centre);

}  // namespace dialog
