// A dialog's system menu: only its Close item matters. Greying it makes
// WM_CLOSE and SC_CLOSE do nothing; reverting puts the standard menu back.
// No drop-down is shown; the box in the caption bar is drawn all the same.
#include <vector>

#include "platform/dialogs/dialog_internal.h"

namespace {

constexpr WPARAM SC_MOVE = 0xF010;

// Menu handles are 1 + the index of the dialog they belong to.
std::vector<HWND>& MenuWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

dialog::Record* DialogOfMenu(HMENU menu)
{
    if (menu == 0 || menu > MenuWindows().size()) return nullptr;
    return dialog::Find(MenuWindows()[menu - 1u]);
}

}  // namespace

HMENU GetSystemMenu(HWND window, BOOL revert)
{
    dialog::Record* dialog = dialog::Find(window);
    if (dialog == nullptr || (dialog->style & WS_SYSMENU) == 0) return 0;
    if (revert) {
        dialog->closeGreyed = false;
        return 0;
    }
    std::vector<HWND>& windows = MenuWindows();
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i] == window) return static_cast<HMENU>(i + 1);
    }
    for (size_t i = 0; i < windows.size(); ++i) {
        if (dialog::Find(windows[i]) == nullptr) {  // the slot of a dialog that has gone
            windows[i] = window;
            return static_cast<HMENU>(i + 1);
        }
    }
    windows.push_back(window);
    return static_cast<HMENU>(windows.size());
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags)
{
    dialog::Record* dialog = DialogOfMenu(menu);
    if (dialog == nullptr) return -1;
    if (id == SC_CLOSE) {
        const BOOL previous = dialog->closeGreyed ? MF_GRAYED : MF_ENABLED;
        dialog->closeGreyed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
        return previous;
    }
    if (id == SC_MOVE) return MF_ENABLED;  // a modal frame cannot be moved here anyway
    return -1;
}
