// A dialog's system menu as the program changes it: its handle, its greyed
// items; reverting puts the standard menu back (system_menu.h).
#include <algorithm>
#include <vector>

#include "platform/dialogs/dialog_internal.h"
#include "platform/dialogs/system_menu.h"
#include "platform/layer_record.h"

namespace {

// Menu handles are 1 + the index of the dialog they belong to.
std::vector<HWND>& MenuWindows() { return platform::layer.menus.windows; }

dialog::Record* DialogOfMenu(HMENU menu)
{
    // Handles count from 1 so that 0 can mean no menu. A handle whose dialog has gone passes this
    // check, but Find then gives nullptr for it.
    if (menu == 0 || menu > MenuWindows().size()) return nullptr;
    return dialog::Find(MenuWindows()[menu - 1u]);
}

bool IsStandard(WPARAM command)
{
    const std::span<const system_menu::Item> items = system_menu::StandardItems();
    // Separators are stored with command 0, so 0 is refused first; otherwise it would match them
    // and count as a command.
    return command != 0 && std::any_of(items.begin(), items.end(), [command](const auto& item) {
               return item.command == command;
           });
}

}  // namespace

namespace system_menu {

std::span<const Item> StandardItems()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr Item Items[] = {
        {SC_RESTORE, "&Restore", ""},
        {SC_MOVE, "&Move", ""},
        {SC_SIZE, "&Size", ""},
        {SC_MINIMIZE, "Mi&nimize", ""},
        {SC_MAXIMIZE, "Ma&ximize", ""},
        {0, "", ""},
        {SC_CLOSE, "&Close", "Alt+F4"},
        {0, "", ""},
        {SC_TASKLIST, "S&witch To...", "Ctrl+Esc"},
    };
    return Items;
}

bool Greyed(HWND window, WPARAM command)
{
    if (const dialog::Record* dialog = dialog::Find(window))
        return std::find(dialog->greyed.begin(), dialog->greyed.end(), command) !=
               dialog->greyed.end();
    // A window without a dialog record has no greyed list of its own, so the standard one answers
    // for it.
    const std::vector<WPARAM> standard = dialog::StandardGreyed();
    return std::find(standard.begin(), standard.end(), command) != standard.end();
}

}  // namespace system_menu

namespace dialog {
std::vector<WPARAM> StandardGreyed()
{
    // Move and Close are left out, so a new dialog starts with just these two enabled.
    return {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_TASKLIST};
}
}  // namespace dialog

HMENU GetSystemMenu(HWND window, BOOL revert)
{
    dialog::Record* dialog = dialog::Find(window);
    if (dialog == nullptr || (dialog->style & WS_SYSMENU) == 0) return 0;
    // Reverting resets the greyed commands but keeps the window's slot, so a handle given out
    // earlier still works.
    if (revert) {
        dialog->greyed = dialog::StandardGreyed();
        return 0;
    }
    std::vector<HWND>& windows = MenuWindows();
    // The whole list is searched for the window before a dead slot is reused, or one dialog could
    // end up with two handles. With B gone from A, B, C, a new dialog D gets handle 2.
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
    if (dialog == nullptr || !IsStandard(id)) return -1;
    std::vector<WPARAM>& greyed = dialog->greyed;
    const bool was = std::find(greyed.begin(), greyed.end(), id) != greyed.end();
    // Erasing before the push keeps each command in the list at most once, so enabling it later
    // needs no count. Greying SC_CLOSE also makes the dialog ignore WM_CLOSE and Alt+F4, since
    // Close asks Greyed first.
    std::erase(greyed, id);
    if ((flags & (MF_GRAYED | MF_DISABLED)) != 0) greyed.push_back(id);
    // The result is the state before this call; -1 above means an unknown menu or command.
    return was ? MF_GRAYED : MF_ENABLED;
}
