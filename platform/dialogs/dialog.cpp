// The dialog calls of user.h: running a dialog from its template, ending it,
// and the calls that reach a dialog's controls.
#include "platform/dialogs/dialog.h"

#include <cstdio>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog_internal.h"

// Turns a template number into a running modal dialog, then serves that dialog through its window
// handle. DialogBox has Create build the window and RunModal loop until EndDialog marks the shared
// Ending; a missing template or window gives -1. The item calls go through GetDlgItem, which
// searches the record's control list, and then reach the control by messages. A missing dialog or
// control makes them return zero or do nothing.
int DialogBox(HINSTANCE, UINT id, HWND owner, DLGPROC procedure)
{
    const DialogTemplate* layout = FindDialogTemplate(id);
    if (layout == nullptr) return -1;
    const HWND window = dialog::Create(*layout, owner, procedure, 0);
    if (window == 0) return -1;
    return dialog::RunModal(window, owner);
}

void EndDialog(HWND window, int result)
{
    dialog::Record* dialog = dialog::Find(window);
    if (dialog == nullptr) return;
    // Nothing is destroyed here: RunModal holds its own reference to the Ending, reads the result
    // after its loop and then destroys the window.
    dialog->ending->ended = true;
    dialog->ending->result = result;
}

HWND GetDlgItem(HWND window, int id)
{
    const dialog::Record* dialog = dialog::Find(window);
    if (dialog == nullptr) return 0;
    for (HWND control : dialog->controls) {
        const controls::Control* record = controls::Find(control);
        // The cast lets -1 match an id of 0xFFFF; when ids repeat, the first live control in
        // template order wins.
        if (record != nullptr && record->id == static_cast<WORD>(id) && IsWindow(control))
            return control;
    }
    return 0;
}

int GetDlgItemText(HWND window, int id, char* buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0) return 0;
    // Emptied before the lookup, so a missing control leaves a valid empty string.
    buffer[0] = '\0';
    const HWND control = GetDlgItem(window, id);
    if (control == 0) return 0;
    return static_cast<int>(
        SendMessage(control, WM_GETTEXT, static_cast<WPARAM>(capacity), AddressParam(buffer)));
}

BOOL SetDlgItemText(HWND window, int id, const char* text)
{
    const HWND control = GetDlgItem(window, id);
    if (control == 0) return FALSE;
    SendMessage(control, WM_SETTEXT, 0, AddressParam(text != nullptr ? text : ""));
    return TRUE;
}

void SetDlgItemInt(HWND window, int id, UINT value, BOOL isSigned)
{
    char digits[8];
    if (isSigned) {
        // Only the low 16 bits count, so 65535 gives -1; the longest text, -32768, needs seven
        // bytes with its terminator.
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(static_cast<int16_t>(value)));
    } else {
        std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(value));
    }
    SetDlgItemText(window, id, digits);
}

LRESULT SendDlgItemMessage(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND control = GetDlgItem(window, id);
    return control == 0 ? 0 : SendMessage(control, message, wParam, lParam);
}

void CheckDlgButton(HWND window, int id, UINT check)
{
    SendDlgItemMessage(window, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND window, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(window, id, BM_GETCHECK, 0, 0));
}

// Each edge is scaled by itself, rounding toward zero: a right of 50 becomes 75, a bottom of 14
// becomes 22.
BOOL MapDialogRect(HWND, RECT* rect)
{
    if (rect == nullptr) return FALSE;
    *rect = draw::Rect(dialog_units::ToPixelsX(rect->left), dialog_units::ToPixelsY(rect->top),
                       dialog_units::ToPixelsX(rect->right), dialog_units::ToPixelsY(rect->bottom));
    return TRUE;
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    for (const DialogTemplate& layout : resources::DialogTemplates()) {
        if (layout.id == id) return &layout;
    }
    return nullptr;
}
