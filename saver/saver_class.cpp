#include "saver/saver_class.h"

#include <cstdlib>

#include "engine/settings.h"
#include "password/password_prompt.h"
#include "password/password_store.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/user.h"
#include "saver/saver_record.h"
#include "saver/saver_window_proc.h"

HWND& SaverWindowHandle = saver::record.saverClass.saverWindowHandle;
POINT& MouseAnchor = saver::record.saverClass.mouseAnchor;
int16_t& AnchorSet = saver::record.saverClass.anchorSet;
int16_t& ClosingInProgress = saver::record.saverClass.closingInProgress;

namespace {

// A total movement of more than this many pixels ends the saver.
constexpr int16_t MouseSlack = 3;

LRESULT CloseRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ClosingInProgress != 0) return 0;  // the prompt is already open
    ClosingInProgress = 1;
    if (PasswordGate(SaverWindowHandle)) {
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        ClosingInProgress = 0;
        SetFocus(window);
        if (message == WM_MOUSEMOVE) AnchorSet = 0;  // the next move sets a new anchor
    }
    // (The display's close is taken here; its default would close the active window.)
    if (message == WM_DISPLAYCLOSE) return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT MouseRule(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT position;
    GetCursorPos(&position);
    if (AnchorSet == 0) {
        MouseAnchor = position;
        AnchorSet = 1;
        return DefWindowProc(window, message, wParam, lParam);
    }
    const int16_t dx = static_cast<int16_t>(std::abs(position.x - MouseAnchor.x));
    const int16_t dy = static_cast<int16_t>(std::abs(position.y - MouseAnchor.y));
    if (static_cast<int16_t>(dx + dy) > MouseSlack)
        return CloseRequest(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// Moves the cursor one pixel down-right, or up-left where the screen's edge
// stops it in both directions.
void NudgeCursor()
{
    POINT start;
    GetCursorPos(&start);
    POINT target{static_cast<int16_t>(start.x + 1), static_cast<int16_t>(start.y + 1)};
    SetCursorPos(target.x, target.y);
    POINT reached;
    GetCursorPos(&reached);
    if (reached.x != target.x && reached.y != target.y) {
        target = POINT{static_cast<int16_t>(start.x - 1), static_cast<int16_t>(start.y - 1)};
    }
    SetCursorPos(target.x, target.y);
}

}  // namespace

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, int, const char*)
{
    if (previousInstance != 0) return FALSE;
    WNDCLASS saverClass{};
    saverClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    saverClass.lpfnWndProc = SCREENSAVERPROC;
    saverClass.hInstance = instance;
    saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saverClass.lpszClassName = SaverClassName;
    if (!RegisterClass(&saverClass)) return FALSE;
    SaverWindowHandle = CreateWindowEx(WS_EX_TOPMOST, SaverClassName, "", WS_POPUP | WS_VISIBLE, 0,
                                       0, GetSystemMetrics(SM_CXSCREEN),
                                       GetSystemMetrics(SM_CYSCREEN), 0, 0, instance, nullptr);
    if (SaverWindowHandle == 0) return FALSE;
    // The picture reads its settings at its first erase, later; the protection
    // is read now, so that a file unreadable by the first close request still
    // finds it on.
    LoadSaverStrings();
    RememberProtection();
    return TRUE;
}

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        if (wParam == 0) return MouseRule(window, message, wParam, lParam);  // deactivation
        break;
    case WM_SETCURSOR: SetCursor(0); return TRUE;  // no pointer over the picture
    case WM_NCACTIVATE:
        if (wParam == 0 && ClosingInProgress == 0) return 0;  // stay active
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return CloseRequest(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
        break;
    case WM_MOUSEMOVE: return MouseRule(window, message, wParam, lParam);
    case WM_DISPLAYCHANGE:
        // A monitor came or went: where the pointer is next may have moved
        // without the user, so the next move sets a new anchor.
        AnchorSet = 0;
        break;
    case WM_DISPLAYCLOSE:
        // The display's close is input like a key: the close request, through
        // the password gate; never a close of the window behind the gate's back.
        return CloseRequest(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: NudgeCursor(); return CloseRequest(window, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
