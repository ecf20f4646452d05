/*
 * Turns F1 in a dialog into a posted help request. InstallHelpFilter registers the message and
 * then sets the hook, whose function sees the modal loop's messages until RemoveHelpFilter takes
 * it out.
 */
#include "password/help_filter.h"

#include "engine/settings.h"
#include "password/password_record.h"
#include "platform/backend.h"

// The filter's part of the password layer's record.
UINT& HelpRequestMessage = password::record.helpFilter.helpRequestMessage;
HOOKPROC& PreviousFilterHook = password::record.helpFilter.previousFilterHook;

namespace {
HOOKPROC& installedFilter = password::record.helpFilter.installedFilter;
}

void InstallHelpFilter(HINSTANCE instance)
{
    // Registered before hooking, because the hook posts this number; when it is 0 no hook is set.
    HelpRequestMessage = RegisterWindowMessage(SaverStrings.SectionName);
    if (HelpRequestMessage == 0) return;
    installedFilter = reinterpret_cast<HOOKPROC>(
        MakeProcInstance(reinterpret_cast<FARPROC>(HELPMESSAGEFILTERHOOKFUNCTION), instance));
    if (installedFilter == nullptr) return;
    PreviousFilterHook = SetWindowsHook(WH_MSGFILTER, installedFilter);
}

void RemoveHelpFilter()
{
    if (installedFilter == nullptr) return;
    // Unhooked before its procedure instance is freed, so the hook never points at a freed one.
    // Clearing the pointer makes a second call return at once.
    UnhookWindowsHook(WH_MSGFILTER, installedFilter);
    FreeProcInstance(reinterpret_cast<FARPROC>(installedFilter));
    installedFilter = nullptr;
}

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam)
{
    // Hook convention: negative codes are passed on unexamined.
    if (code < 0) return DefHookProc(code, wParam, lParam, &PreviousFilterHook);
    if (code > 0) return 0;  // other modal loops: processed as usual
    const MSG* message = static_cast<const MSG*>(ParamAddress(lParam));
    if (message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_F1) {
        // The top-level window: walk up while the window is a child.
        HWND window = message->hwnd;
        while (window != 0 && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0) {
            const HWND parent = static_cast<HWND>(GetWindowWord(window, GWW_HWNDPARENT));
            if (parent == 0) break;
            window = parent;
        }
        if (window != 0) PostMessage(window, HelpRequestMessage, 0, 0);
        // Nonzero marks the message as handled, so the focused control never sees the key.
        return 1;
    }
    return DefHookProc(code, wParam, lParam, &PreviousFilterHook);
}
