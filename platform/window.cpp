/*
 * Keeps windows in one vector indexed by handle, and answers every query through a single lookup
 * that rejects handles not in use. Messages are not queued: sending one runs the window's
 * procedure before returning.
 */
#include "platform/window.h"

#include <vector>

#include "platform/display.h"

namespace {

struct WindowRecord {
    bool used = false;
    RECT rect{};
    WNDPROC procedure = nullptr;
};

constexpr HWND DesktopHandle = 1;
// Slot 0 stays unused because handle 0 means none; slot 1 is the desktop.
std::vector<WindowRecord> windows(2);

WindowRecord* Find(HWND window)
{
    // Refreshed on every lookup, so the desktop follows the display's size and exists again after
    // Reset. The returned pointer lasts only until Add grows the vector.
    if (window == DesktopHandle) {
        windows[DesktopHandle].used = true;
        windows[DesktopHandle].rect = RECT{0, 0, display::Width(), display::Height()};
    }
    if (window == 0 || window >= windows.size() || !windows[window].used) return nullptr;
    return &windows[window];
}

}  // namespace

HWND GetDesktopWindow() { return DesktopHandle; }

BOOL GetWindowRect(HWND window, RECT* rect)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr || rect == nullptr) return FALSE;
    *rect = record->rect;
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr || rect == nullptr) return FALSE;
    *rect = RECT{0, 0, static_cast<int16_t>(record->rect.right - record->rect.left),
                 static_cast<int16_t>(record->rect.bottom - record->rect.top)};
    return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr ? TRUE : FALSE; }

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowRecord* record = Find(window);
    // The desktop has no procedure, so messages to it yield 0.
    if (record == nullptr || record->procedure == nullptr) return 0;
    return record->procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

namespace window_table {

HWND Add(const RECT& rect, WNDPROC procedure)
{
    // Freed slots are reused first, so a stale handle may come to name a newer window.
    for (size_t i = DesktopHandle + 1; i < windows.size(); ++i) {
        if (!windows[i].used) {
            windows[i] = WindowRecord{true, rect, procedure};
            return static_cast<HWND>(i);
        }
    }
    // Keeps the highest handle at 0xFFFE, within 16 bits.
    if (windows.size() >= 0xFFFF) return 0;
    windows.push_back(WindowRecord{true, rect, procedure});
    return static_cast<HWND>(windows.size() - 1);
}

void Remove(HWND window)
{
    if (window > DesktopHandle && window < windows.size()) windows[window] = WindowRecord{};
}

void Reset() { windows.assign(2, WindowRecord{}); }

}  // namespace window_table
