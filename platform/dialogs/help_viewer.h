// The help engine behind WinHelp (user.h): the program's help texts, kept as
// resources by file name and context number, shown in a help window of the
// layer's own.
//
// HELP_CONTEXT opens the window for a file (matched by its base name, in any
// letter case) and a context that has text, or brings the open window back to
// the front with that text, and returns TRUE; an unknown file or a context
// without text returns FALSE and opens nothing, so that the caller can say so
// itself. HELP_QUIT closes the window and returns TRUE. Other commands return
// FALSE.
//
// The window is an ordinary top-level window (nothing is disabled while it is
// open, and no window owns it, so it stays when the window that asked goes):
// a caption bar with its system-menu box (system_menu.h), the text
// word-wrapped below a title, and a Close button. Esc, Enter, Space or Alt+F4
// close it as well; the arrow keys,
// Page Up, Page Down, Home and End scroll a text longer than the window.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace help {

struct Topic {
    DWORD context;
    const char* title;
    const char* text;  // paragraphs separated by blank lines
};

struct File {
    const char* name;     // "control.hlp"
    const char* caption;  // the window's caption
    std::span<const Topic> topics;
};

// The open help window, or 0.
HWND Window();
// The context the open window shows, or 0.
DWORD ShownContext();
// The lines the window shows its text in (after laying out for its width),
// and the first of them at the top; for checks.
std::vector<std::string> ShownLines();
int FirstShownLine();

// The window's close button, in the window's own pixels.
RECT CloseButtonRect();

}  // namespace help

namespace resources {
// The program's help files, defined in resources/.
std::span<const help::File> HelpFiles();
}  // namespace resources
