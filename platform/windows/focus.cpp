// Activation, focus, capture and the cursor.
//
// One top-level window is active. Moving activation from A to B asks A first
// (WM_NCACTIVATE with FALSE): a result of 0 keeps A active and nothing else
// happens. Otherwise A hears WM_ACTIVATE(WA_INACTIVE, B), and WM_ACTIVATEAPP(0)
// when no window of the program stays active; then B hears WM_ACTIVATEAPP(1)
// when the program had no active window, WM_NCACTIVATE(TRUE) and
// WM_ACTIVATE(WA_ACTIVE, A), and gets the focus unless its WM_ACTIVATE gave it
// to one of its children. While none of the program's windows is active,
// GetActiveWindow names the desktop's, another program's, through a stand-in
// that is never shown or activated.
#include <algorithm>

#include "platform/windows/window_internal.h"

namespace wm {

namespace {

bool CanBeActive(HWND window, HWND leaving)
{
    const WindowRecord* record = FindAlive(window);
    if (record == nullptr || window == DesktopHandle || !IsTopLevel(*record) || !record->visible ||
        !record->enabled) {
        return false;
    }
    // Neither the window going away nor anything it owns.
    for (HWND w = window; w != 0;) {
        if (w == leaving) return false;
        const WindowRecord* r = Find(w);
        w = r != nullptr ? r->owner : 0;
    }
    return true;
}

}  // namespace

HWND NextToActivate(HWND leaving)
{
    const WindowRecord* record = Find(leaving);
    if (record != nullptr && CanBeActive(record->owner, leaving)) return record->owner;
    const std::vector<HWND>& stacking = S().stacking;
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (CanBeActive(*it, leaving)) return *it;
    }
    return 0;
}

HWND ChangeFocus(HWND window)
{
    State& s = S();
    const HWND old = s.focus;
    if (old == window) return old;
    s.focus = window;
    if (old != 0 && FindAlive(old) != nullptr) SendMessage(old, WM_KILLFOCUS, window, 0);
    if (window != 0 && s.focus == window) SendMessage(window, WM_SETFOCUS, old, 0);
    return old;
}

bool Activate(HWND window, bool force)
{
    State& s = S();
    window = window_table::TopLevelOf(window);
    // Another program's window is not ours to activate.
    if (const WindowRecord* record = Find(window); record != nullptr && record->desktopWindow != 0)
        return false;
    const HWND old = s.active;
    if (old == window) return true;
    if (old != 0 && Find(old) != nullptr) {
        if (SendMessage(old, WM_NCACTIVATE, FALSE, 0) == 0 && !force) return false;
        s.active = window;
        TopLevelChanged();
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, window);
        if (window == 0) SendMessage(old, WM_ACTIVATEAPP, FALSE, 0);
        if (IsWithin(s.focus, old)) ChangeFocus(0);
    }
    s.active = window;
    TopLevelChanged();
    if (window == 0) return true;
    BringToTop(window);
    if (old == 0) SendMessage(window, WM_ACTIVATEAPP, TRUE, 0);
    SendMessage(window, WM_NCACTIVATE, TRUE, 0);
    SendMessage(window, WM_ACTIVATE, WA_ACTIVE, old);
    if (s.active == window && FindAlive(window) != nullptr && !IsWithin(s.focus, window)) {
        ChangeFocus(window);
    }
    return true;
}

void ForgetWindow(HWND window)
{
    State& s = S();
    if (s.active == window) {
        s.active = 0;
        TopLevelChanged();
    }
    if (s.focus == window) s.focus = 0;
    if (s.capture == window) s.capture = 0;
}

const BackendOps& Backend() { return backend::Current(); }

}  // namespace wm

using namespace wm;

HWND SetFocus(HWND window)
{
    const HWND previous = S().focus;
    if (window == 0) {
        ChangeFocus(0);
        return previous;
    }
    if (FindAlive(window) == nullptr || window == DesktopHandle) return 0;
    const HWND top = window_table::TopLevelOf(window);
    if (S().active != top && !Activate(top, false)) return 0;
    if (FindAlive(window) == nullptr) return 0;
    ChangeFocus(window);
    return previous;
}

HWND GetFocus() { return S().focus; }

HWND GetActiveWindow()
{
    if (S().active != 0) return S().active;
    // The desktop's active window, another program's: a stand-in for it,
    // which a dialog can belong to.
    const BackendOps& backend = Backend();
    const uint64_t desktop = backend.desktopActiveWindow ? backend.desktopActiveWindow() : 0;
    return desktop != 0 ? StandInFor(desktop) : 0;
}

HWND SetActiveWindow(HWND window)
{
    const HWND previous = S().active;
    if (window != 0 && (FindAlive(window) == nullptr || window == DesktopHandle)) return 0;
    return Activate(window, false) ? previous : 0;
}

HWND SetCapture(HWND window)
{
    const HWND previous = S().capture;
    if (window == 0 || FindAlive(window) == nullptr || window == DesktopHandle) return previous;
    S().capture = window;
    return previous;
}

void ReleaseCapture() { S().capture = 0; }

HANDLE SetCursor(HANDLE cursor)
{
    const HANDLE previous = S().cursor;
    S().cursor = cursor;
    return previous;
}

HANDLE LoadCursor(HINSTANCE instance, UINT id)
{
    constexpr HANDLE Arrow = 1;
    return instance == 0 && id == IDC_ARROW ? Arrow : 0;
}

void GetCursorPos(POINT* point)
{
    if (point != nullptr) *point = Backend().cursorPos();
}

void SetCursorPos(int x, int y)
{
    const int right = std::max<int>(display::Width() - 1, 0);
    const int bottom = std::max<int>(display::Height() - 1, 0);
    if (Backend().setCursorPos == nullptr) return;
    Backend().setCursorPos(static_cast<int16_t>(std::clamp(x, 0, right)),
                           static_cast<int16_t>(std::clamp(y, 0, bottom)));
}

namespace window_table {
HANDLE CurrentCursor() { return S().cursor; }
HWND ActiveWindow() { return S().active; }
}  // namespace window_table
