/*
 * Asks for the password before a protected saver closes. PasswordGate checks the switch, runs
 * DLGGETPASSWORD modally and reduces its result to TRUE or FALSE. A wrong entry makes
 * CheckPassword run DLGINVALIDPASSWORD over the prompt before the prompt ends. InvalidBoxShowing
 * and InvalidBoxEnding tell the two procedures when losing the activation is to be let through:
 * for the prompt while the box is up, for the box once it is closing.
 */
#include "password/password_prompt.h"

#include "engine/settings.h"
#include "password/password_record.h"
#include "password/password_store.h"
#include "platform/monitors.h"
#include "platform/system/resources.h"
#include "platform/windows/user.h"
#include "platform/wipe.h"

// The prompt's part of the password layer's record.
char (&SaverTitle)[40] = password::record.prompt.saverTitle;
int16_t& InvalidBoxShowing = password::record.prompt.invalidBoxShowing;
int16_t& InvalidBoxEnding = password::record.prompt.invalidBoxEnding;

namespace {

constexpr int PasswordLimit = 20;

bool IsDeactivation(UINT message, WPARAM wParam)
{
    return (message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_NCACTIVATE) &&
           wParam == 0;
}

void CentreOnScreen(HWND dialog)
{
    RECT rect;
    GetWindowRect(dialog, &rect);
    const RECT monitor = monitors::ForCentring();
    // The second term is minus half the dialog's width. On a monitor from 640 to 1280, a dialog
    // 200 wide gets 640 + 320 - 100 = 860.
    const int16_t x = static_cast<int16_t>(monitor.left + (monitor.right - monitor.left) / 2 +
                                           (rect.left - rect.right) / 2);
    const int16_t y = static_cast<int16_t>(monitor.top + (monitor.bottom - monitor.top) / 2 +
                                           (rect.top - rect.bottom) / 2);
    MoveWindow(dialog, x, y, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

void EndPrompt(HWND dialog, BOOL result)
{
    GetSystemMenu(dialog, TRUE);  // the standard system menu back
    EndDialog(dialog, result);
}

void ShowInvalidPasswordBox(HWND prompt)
{
    // Raised before the box opens, since opening it takes the activation from the prompt, which
    // would otherwise refuse to give it up.
    InvalidBoxShowing = 1;
    const HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(prompt, GWW_HINSTANCE));
    FARPROC procedure = MakeProcInstance(reinterpret_cast<FARPROC>(DLGINVALIDPASSWORD), instance);
    if (procedure != nullptr) {
        DialogBox(instance, IDD_INVALID_PASSWORD, prompt, reinterpret_cast<DLGPROC>(procedure));
        FreeProcInstance(procedure);
    }
    InvalidBoxShowing = 0;
}

// One try at the password: right ends the prompt with TRUE, wrong shows the
// box and ends it with FALSE.
BOOL CheckPassword(HWND dialog)
{
    char typed[PasswordCapacity];
    GetDlgItemText(dialog, IDC_PASSWORD_FIELD, typed, PasswordCapacity);
    const bool right = MatchesStoredPassword(typed);
    // Wiped before the result is acted on: the wrong-password path waits in a modal box for as
    // long as the user leaves it open.
    wipe::Bytes(typed, sizeof typed);
    if (right) {
        EndDialog(dialog, TRUE);
        return TRUE;
    }
    ShowInvalidPasswordBox(dialog);
    EndPrompt(dialog, FALSE);
    return 0;
}

}  // namespace

void LoadSaverTitle()
{
    if (SaverTitle[0] == '\0')
        LoadString(ModuleInstance, IDS_SAVER_TITLE, SaverTitle, sizeof SaverTitle);
}

BOOL PasswordGate(HWND saverWindow)
{
    const HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(saverWindow, GWW_HINSTANCE));
    if (!ProtectionIsOn()) return TRUE;
    FARPROC procedure = MakeProcInstance(reinterpret_cast<FARPROC>(DLGGETPASSWORD), instance);
    // A prompt that cannot be shown counts as a refusal, so the saver stays.
    if (procedure == nullptr) return FALSE;
    LoadSaverTitle();
    const int result =
        DialogBox(instance, IDD_PASSWORD_PROMPT, saverWindow, reinterpret_cast<DLGPROC>(procedure));
    FreeProcInstance(procedure);
    // Only exactly TRUE opens the gate; the -1 DialogBox returns on failure is a refusal as well.
    return result == TRUE ? TRUE : FALSE;
}

// Returning TRUE reports a message as handled, which keeps the default processing from acting on
// it; that is how deactivation and the system commands below are blocked.
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // The prompt keeps the activation, unless the box over it takes it.
        return IsDeactivation(message, wParam) && InvalidBoxShowing == 0 ? TRUE : 0;
    case WM_INITDIALOG:
        SendDlgItemMessage(dialog, IDC_PASSWORD_ICON, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
        LoadSaverTitle();
        SetWindowText(dialog, SaverTitle);
        CentreOnScreen(dialog);
        PostMessage(GetDlgItem(dialog, IDC_PASSWORD_FIELD), EM_LIMITTEXT, PasswordLimit, 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        // Changes the window's own copy of the system menu, the one EndPrompt discards.
        EnableMenuItem(GetSystemMenu(dialog, FALSE), static_cast<UINT>(SC_CLOSE),
                       MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) return CheckPassword(dialog);
        if (wParam == IDCANCEL) EndPrompt(dialog, FALSE);
        return 0;
    case WM_SYSCOMMAND:
        // Switching windows is blocked only while the box is not up; closing, the task list and
        // the hot key are blocked throughout.
        if (wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW)
            return InvalidBoxShowing == 0 ? TRUE : 0;
        if (wParam == SC_CLOSE || wParam == SC_TASKLIST || wParam == SC_HOTKEY) return TRUE;
        return 0;
    default: return 0;
    }
}

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // Still 1 from an earlier box, so it is cleared each time one opens.
        InvalidBoxEnding = 0;
        SendDlgItemMessage(dialog, IDC_PASSWORD_ICON, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        LoadSaverTitle();
        SetWindowText(dialog, SaverTitle);
        return TRUE;
    case WM_COMMAND:
        // Set before EndDialog, so that the deactivation that comes with closing passes the
        // WM_NCACTIVATE test below. Any command closes the box, whichever control sent it.
        InvalidBoxEnding = 1;
        EndDialog(dialog, TRUE);
        return TRUE;
    case WM_NCACTIVATE: return wParam == 0 && InvalidBoxEnding == 0 ? TRUE : 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW) return TRUE;
        if (wParam == SC_TASKLIST || wParam == SC_HOTKEY) return TRUE;
        return 0;
    default: return 0;
    }
}
