// The windowing services: window classes and windows, the message queue,
// timers, focus, activation, capture, the cursor, message filters, dialogs and
// their controls, message boxes and help.
//
// Calls keep the names, numbers and results the program relies on. Window and
// dialog procedures have the platform's signatures. Handles are small indices
// into the layer's tables; 0 is "none".
#pragma once

#include <functional>

#include "platform/types.h"
#include "platform/windows/window.h"

// ---- Messages ---------------------------------------------------------------
// (WM_CREATE, WM_DESTROY, WM_ERASEBKGND and WM_TIMER are in window.h.)
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
// The display's monitors changed; sent to every top-level window.
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
// The layer's own: a character was typed that the ANSI set does not have (no
// parameters). An edit refuses it with a beep; other windows let it pass.
constexpr UINT WM_UNTYPABLECHAR = 0x03F0;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_USER = 0x0400;
// The layer's own: the display asks to close the program's window. It comes
// as input to the root owner of the active window, which may take it as it
// will; DefWindowProc acts as the system menu's Close on the active window.
constexpr UINT WM_DISPLAYCLOSE = 0x03E0;

// WM_ACTIVATE's first parameter.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

// Mouse messages' first parameter: the buttons and keys held.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_SETCURSOR's hit-test code (the low word of its second parameter; the
// high word is the mouse message that follows, or would have for a window
// that takes no input: HTERROR).
constexpr WORD HTCLIENT = 1;
constexpr WORD HTERROR = static_cast<WORD>(-2);

// System commands (WM_SYSCOMMAND's first parameter).
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_MOUSEMENU = 0xF090;  // the system-menu box was pressed
constexpr WPARAM SC_KEYMENU = 0xF100;    // Alt+Space: lParam ' '
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;

// Dialog and control messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;  // 0x0415
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;  // 1025
constexpr UINT STM_SETICON = WM_USER + 0;  // 0x0400

// ---- Styles -----------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD DS_MODALFRAME = 0x00000080;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;

// GetWindowLong / GetWindowWord indices.
constexpr int GWL_STYLE = -16;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;

// GetSystemMetrics indices.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNA = 8;  // shown as it is, the active window left active

// Menus.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// System icons.
constexpr UINT IDI_HAND = 0x7F01;
constexpr UINT IDI_EXCLAMATION = 0x7F03;

// System cursors.
constexpr UINT IDC_ARROW = 0x7F00;

// Message filters.
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MENU = 2;

// Help.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;

// ---- Records ----------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HANDLE hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
using FARPROC = void*;

// ---- Classes and windows ----------------------------------------------------
BOOL RegisterClass(const WNDCLASS* windowClass);
// Sends WM_CREATE (lParam: an AddressParam of a CREATESTRUCT); a result of -1
// refuses the window (it gets WM_DESTROY and 0 comes back). For a child, x and
// y are in the parent's client area and `menu` is its id; for a popup,
// `parent` is the owner. A WS_VISIBLE top-level window is activated.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* creationData);
// Destroys the windows it owns first, then sends WM_DESTROY to the window and
// then to its children (parent first); activation passes to its owner or else
// the topmost window that can take it.
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowText(HWND window, const char* text);
int GetWindowText(HWND window, char* buffer, int capacity);
LONG GetWindowLong(HWND window, int index);
WORD GetWindowWord(HWND window, int index);
HWND GetParent(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsWindowVisible(HWND window);
// The whole window (and every window inside it) becomes invalid, whatever the
// rectangle; 0 stands for every window.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);
int GetSystemMetrics(int index);

// ---- Messages -----------------------------------------------------------------
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// The next message: posted ones first, then input, then WM_ERASEBKGND (wParam a
// context of the window, given back after DispatchMessage) and WM_PAINT for
// invalid windows (taking WM_PAINT validates the window), then WM_TIMER; waits
// when there is none. FALSE when the quit message was taken. The program asks
// for every message: the window and range arguments are not used.
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
// Does nothing: the backend reports typed text as events of its own, which
// the queue gives as WM_CHAR.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessage(const MSG* message);
UINT RegisterWindowMessage(const char* text);

// ---- Focus, activation, capture, cursor ----------------------------------------
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
// The previous active window, or 0 when the active one refused to let go.
HWND SetActiveWindow(HWND window);
HWND SetCapture(HWND window);
void ReleaseCapture();
// The cursor drawn while the pointer is on the program's windows (0: none).
HANDLE SetCursor(HANDLE cursor);
// The system's cursors (no instance): IDC_ARROW; 0 for any other.
HANDLE LoadCursor(HINSTANCE instance, UINT id);
void GetCursorPos(POINT* point);
void SetCursorPos(int x, int y);

// ---- Message filters ------------------------------------------------------------
// Installs the filter that the layer's modal loops call (code MSGF_DIALOGBOX,
// lParam an AddressParam of the MSG: ParamAddress gives the MSG back) before
// they process a message; returns the filter that was installed before.
HOOKPROC SetWindowsHook(int hook, HOOKPROC filter);
BOOL UnhookWindowsHook(int hook, HOOKPROC filter);
// Hands the call to the filter installed before (*previous); 0 when none.
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* previous);

// Calls the installed filter with `code` for the message; TRUE when the filter
// took it (returned nonzero), FALSE when it did not or none is installed.
BOOL CallMsgFilter(MSG* message, int code);

// ---- Addresses in messages ---------------------------------------------------------
// An LPARAM has 32 bits and an address 64, so a message that carries an
// address (WM_CREATE's CREATESTRUCT, WM_SETTEXT's text, WM_GETTEXT's buffer, a
// filter's MSG) carries a small token for it instead. The token is good while
// its AddressParam lives, so it suits sent messages, never posted ones:
//     SendMessage(edit, WM_GETTEXT, capacity, AddressParam(buffer));
class AddressParam {
public:
    explicit AddressParam(const void* address);
    ~AddressParam();
    AddressParam(const AddressParam&) = delete;
    AddressParam& operator=(const AddressParam&) = delete;
    operator LPARAM() const { return token_; }

private:
    LPARAM token_;
};
// The address a token stands for; null for 0 and for anything not a live token.
void* ParamAddress(LPARAM param);

// What WM_CREATE's lParam stands for.
struct CREATESTRUCT {
    void* lpCreateParams;  // CreateWindowEx's creationData
    HINSTANCE hInstance;
    HMENU hMenu;      // a child's id
    HWND hwndParent;  // a child's parent, a popup's owner
    int16_t cy;
    int16_t cx;
    int16_t y;
    int16_t x;
    LONG style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};

// ---- Message loops ------------------------------------------------------------------
namespace modal {
// The loop of a modal window (a dialog, a message box): takes and handles
// messages for every window (timers of other windows keep running) until
// `ended` is true or `window` is no longer a window; both are checked after
// every message and whenever a wait ends. Each message goes to the installed
// filter first (CallMsgFilter with `filterCode`; taken messages go no
// further), then to `preTranslate` (true: it handled the message, e.g. a
// dialog's keyboard interface), then to TranslateMessage and DispatchMessage.
// Taking WM_QUIT ends the loop and posts it again for the loop outside: the
// result is FALSE then, TRUE otherwise. Disabling the owner is the caller's.
BOOL Run(HWND window, const bool& ended, const std::function<bool(MSG&)>& preTranslate = {},
         int filterCode = MSGF_DIALOGBOX);
}  // namespace modal

namespace message_loop {
// Takes and dispatches messages until `done` is true (checked after every
// message and whenever a wait ends): FALSE when WM_QUIT was taken instead.
// For a driver (the render tool) that stops the program at chosen moments.
BOOL RunUntil(const bool& done);
}  // namespace message_loop

// ---- Procedure instances and modules ----------------------------------------------
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);

// ---- Dialogs --------------------------------------------------------------------
// Runs dialog template `id` modally with the owner disabled; returns the value
// given to EndDialog, or -1 when the dialog cannot be made.
int DialogBox(HINSTANCE instance, UINT id, HWND owner, DLGPROC procedure);
void EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgItemText(HWND dialog, int id, char* buffer, int capacity);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);
// Sounds the display's bell; the type (an MB_ICON value, or 0) is not told apart.
BOOL MessageBeep(UINT type);
HICON LoadIcon(HINSTANCE instance, UINT id);

// ---- Menus ------------------------------------------------------------------------
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);

// ---- Scroll bars --------------------------------------------------------------------
constexpr int SB_CTL = 2;
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;
int SetScrollPos(HWND bar, int kind, int position, BOOL redraw);
int GetScrollPos(HWND bar, int kind);
void SetScrollRange(HWND bar, int kind, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND bar, int kind, int* minimum, int* maximum);

// ---- Help -----------------------------------------------------------------------------
BOOL WinHelp(HWND window, const char* file, UINT command, DWORD data);

// ---- Text ------------------------------------------------------------------------------
int lstrcmpi(const char* a, const char* b);
int lstrlen(const char* text);
char* AnsiUpper(char* text);
