// Dialog keyboard handling: the tab order, a radio group under the arrow
// keys, mnemonics (a letter alone on a button, or with Alt), Alt+F4 and
// Alt+Space (the system menu), and IsDialogMessage, which turns a dialog's
// keys into these.
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/drawing/text.h"

namespace {
}  // namespace

namespace dialog {

namespace {

bool IsTabStop(HWND control)
{
    const controls::Control* record = controls::Find(control);
    return record != nullptr && (record->style & WS_TABSTOP) != 0 &&
           !controls::IsGroupBox(*record) && CanTakeFocus(control);
}

bool IsRadio(HWND control)
{
    const controls::Control* record = controls::Find(control);
    return record != nullptr && controls::IsRadioButton(*record);
}

// The radio buttons of a control's group that can take the focus, in order.
std::vector<HWND> RadiosOfGroup(HWND control)
{
    std::vector<HWND> radios;
    for (HWND member : controls::GroupOf(control)) {
        if (IsRadio(member) && CanTakeFocus(member)) radios.push_back(member);
    }
    return radios;
}

// Where Tab lands on reaching a control: a radio button's group is entered at
// its checked button.
HWND EntryOf(HWND control)
{
    if (!IsRadio(control)) return control;
    for (HWND radio : RadiosOfGroup(control)) {
        if (SendMessage(radio, BM_GETCHECK, 0, 0) != 0) return radio;
    }
    return control;
}

bool SameGroup(HWND a, HWND b)
{
    const std::vector<HWND> group = controls::GroupOf(a);
    return std::find(group.begin(), group.end(), b) != group.end();
}

// The arrow keys on a radio button: the next (or previous) radio button of
// its group, wrapping, takes the focus and is clicked.
void MoveInGroup(Record& dialog, HWND from, bool backwards)
{
    const std::vector<HWND> radios = RadiosOfGroup(from);
    const auto at = std::find(radios.begin(), radios.end(), from);
    if (radios.size() < 2 || at == radios.end()) return;
    const int count = static_cast<int>(radios.size());
    const int index = (static_cast<int>(at - radios.begin()) + (backwards ? count - 1 : 1)) % count;
    const HWND target = radios[static_cast<size_t>(index)];
    FocusControl(dialog, target);
    if (controls::Control* record = controls::Find(target); record != nullptr)
        controls::ClickButton(*record);
}

// Takes the mnemonic letter: a button with it is clicked, a label gives the
// focus to the next control that can take it. True when a control had it.
bool Mnemonic(Record& dialog, char letter)
{
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const int count = static_cast<int>(dialog.controls.size());
    if (count == 0) return false;
    const int start = IndexOf(dialog, GetFocus());
    for (int step = 1; step <= count; ++step) {
        const int index = ((start < 0 ? -1 : start) + step + count) % count;
        const HWND control = dialog.controls[static_cast<size_t>(index)];
        controls::Control* record = controls::Find(control);
        if (record == nullptr || !CanTakeFocus(control)) continue;
        if (record->kind == controls::Kind::Static &&
            ((record->style & SS_NOPREFIX) != 0 || (record->style & SS_TYPEMASK) == SS_ICON)) {
            continue;
        }
        if (record->kind == controls::Kind::ScrollBar) continue;
        if (text::Mnemonic(record->text) != letter) continue;
        if (record->kind == controls::Kind::Static || controls::IsGroupBox(*record)) {
            // A label's letter is for the control after it.
            for (int next = index + 1; next < count; ++next) {
                const HWND candidate = dialog.controls[static_cast<size_t>(next)];
                const controls::Control* after = controls::Find(candidate);
                if (after != nullptr && after->kind != controls::Kind::Static &&
                    !controls::IsGroupBox(*after) && CanTakeFocus(candidate)) {
                    FocusControl(dialog, EntryOf(candidate));
                    return true;
                }
            }
            return true;
        }
        if (controls::IsPushButton(*record)) {
            const WORD id = record->id;
            SendMessage(dialog.window, WM_COMMAND, id, MAKELPARAM(control, BN_CLICKED));
        } else if (controls::IsCheckBox(*record) || controls::IsRadioButton(*record)) {
            FocusControl(dialog, control);
            if ((record = controls::Find(control)) != nullptr) controls::ClickButton(*record);
        } else {
            FocusControl(dialog, control);
        }
        return true;
    }
    return false;
}

}  // namespace

// The control's own visibility and enabling: the dialog may still be hidden
// (while WM_INITDIALOG runs) without that hiding its controls from Tab.
bool CanTakeFocus(HWND control)
{
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    return IsWindow(control) && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

HWND NextTabStop(const Record& dialog, HWND from, bool backwards)
{
    const int count = static_cast<int>(dialog.controls.size());
    if (count == 0) return 0;
    const int start = IndexOf(dialog, from);
    for (int step = 1; step <= count; ++step) {
        int index = 0;
        if (start < 0) {
            index = backwards ? count - step : step - 1;
        } else {
            index = ((start + (backwards ? -step : step)) % count + count) % count;
        }
        const HWND control = dialog.controls[static_cast<size_t>(index)];
        if (!IsTabStop(control)) continue;
        const HWND target = EntryOf(control);
        // Tab from a radio button leaves its group rather than landing in it again.
        if (start >= 0 && IsRadio(from) && IsRadio(target) && SameGroup(from, target)) continue;
        return target;
    }
    return 0;
}

void FocusControl(Record& dialog, HWND control)
{
    SetFocus(control);
    if (GetFocus() == control) ControlFocused(control);
    (void)dialog;
}

}  // namespace dialog

BOOL IsDialogMessage(HWND window, MSG* message)
{
    dialog::Record* dialog = dialog::Find(window);
    if (dialog == nullptr || message == nullptr) return FALSE;
    if (message->hwnd != window && GetParent(message->hwnd) != window) return FALSE;
    switch (message->message) {
    case WM_KEYDOWN: {
        const LRESULT code =
            SendMessage(message->hwnd, WM_GETDLGCODE, message->wParam, AddressParam(message));
        if ((code & DLGC_WANTALLKEYS) != 0) return FALSE;
        switch (message->wParam) {
        case VK_TAB: {
            if ((code & DLGC_WANTTAB) != 0) return FALSE;
            const HWND target =
                dialog::NextTabStop(*dialog, GetFocus(), window_table::KeyHeld(VK_SHIFT));
            if (target != 0) dialog::FocusControl(*dialog, target);
            return TRUE;
        }
        case VK_RETURN: {
            HWND button = GetFocus();
            const controls::Control* focused = controls::Find(button);
            WORD id = 0;
            if (focused != nullptr && controls::IsPushButton(*focused)) {
                id = focused->id;
            } else {
                const LRESULT defaultId = SendMessage(window, DM_GETDEFID, 0, 0);
                id = HIWORD(static_cast<DWORD>(defaultId)) != 0
                         ? LOWORD(static_cast<DWORD>(defaultId))
                         : static_cast<WORD>(IDOK);
                button = GetDlgItem(window, id);
            }
            if (button != 0 && !IsWindowEnabled(button)) return TRUE;
            SendMessage(window, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) != 0 || (code & DLGC_RADIOBUTTON) == 0) return FALSE;
            dialog::MoveInGroup(*dialog, message->hwnd,
                                message->wParam == VK_LEFT || message->wParam == VK_UP);
            return TRUE;
        case VK_ESCAPE: {
            const HWND cancel = GetDlgItem(window, IDCANCEL);
            if (cancel != 0 && !IsWindowEnabled(cancel)) return TRUE;
            SendMessage(window, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
            return TRUE;
        }
        default: return FALSE;
        }
    }
    case WM_CHAR: {
        // A letter alone is a mnemonic when the focus is on a control that
        // takes no characters (a button).
        const LRESULT code =
            SendMessage(message->hwnd, WM_GETDLGCODE, message->wParam, AddressParam(message));
        if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return FALSE;
        const char letter = static_cast<char>(message->wParam & 0xFF);
        if (letter <= ' ') return FALSE;
        return dialog::Mnemonic(*dialog, letter) ? TRUE : FALSE;
    }
    case WM_SYSKEYDOWN:
        if (message->wParam == VK_F4) {
            SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return TRUE;
        }
        if (message->wParam == VK_SPACE) {
            SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return TRUE;
        }
        if ((message->wParam >= 'A' && message->wParam <= 'Z') ||
            (message->wParam >= '0' && message->wParam <= '9')) {
            dialog::Mnemonic(*dialog, static_cast<char>(message->wParam));
            return TRUE;  // Alt+letter never types
        }
        return FALSE;
    case WM_SYSCHAR: return TRUE;  // taken as WM_SYSKEYDOWN already
    default: return FALSE;
    }
}
