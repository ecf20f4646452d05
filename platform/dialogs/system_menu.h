// A framed window's system menu (the dialogs', the help window's): its
// standard commands, the box in the caption bar that drops it down, and the
// Move command it leads to.
//
// The commands, in order: Restore, Move, Size, Minimize, Maximize, Close
// (Alt+F4) and Switch To... (Ctrl+Esc), with a line between Maximize and
// Close and between Close and Switch To. A window of a fixed size that is
// never minimized has only Move and Close, so the others are greyed, and so
// is Switch To: there is no task list to switch with. A dialog's menu can
// have its items greyed and enabled (GetSystemMenu, EnableMenuItem); a greyed
// Close makes Close, SC_CLOSE and WM_CLOSE do nothing.
//
// A press on the box, or Alt+Space (SC_MOUSEMENU, SC_KEYMENU), drops the menu
// down below the box: a window of its own, owned by the window, shown without
// taking the activation. Until it closes it takes the keyboard and the mouse:
// Up and Down move the highlight (past the lines, round the ends), Enter or an
// item's underlined letter chooses it, a press and release on an item
// chooses it, Escape, Alt, or a press outside the menu (on the box as well)
// closes it; so does the window's losing the activation. Choosing a greyed
// item does nothing. The chosen command comes to the window as WM_SYSCOMMAND,
// posted once the menu is gone.
//
// Move (SC_MOVE) moves the window by the keyboard: each arrow key by 8 pixels,
// Enter or a click keeps the place, Escape puts the window back.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/windows/user.h"

namespace system_menu {

struct Item {
    WPARAM command;    // 0: a line between items
    const char* text;  // with the '&' before its underlined letter
    const char* keys;  // the keys that give the command without the menu, or ""
};
std::span<const Item> StandardItems();

// Whether the window's menu has the command greyed (a window without a
// dialog's record: as a fixed-size window's standard menu has it).
bool Greyed(HWND window, WPARAM command);

// The window procedure's part: handles SC_MOUSEMENU, SC_KEYMENU and SC_MOVE
// for a window with a system menu; false for every other command.
bool Command(HWND window, WPARAM command);

// For checks: the dropped-down menu (0 while none is), the index in
// StandardItems of its highlighted item (-1: none), and the rectangle of an
// item in the menu's own pixels.
HWND DroppedDown();
int Highlighted();
RECT ItemRect(int index);

}  // namespace system_menu
