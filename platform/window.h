// Windows: the table of the layer's windows and the calls that read them.
//
// A window has a procedure and a rectangle in screen pixels; its client area is
// the whole rectangle (the saver window has no frame). Handle 1 is the desktop,
// which covers the screen.
#pragma once

#include "platform/types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_TIMER = 0x0113;

HWND GetDesktopWindow();
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL IsWindow(HWND window);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace window_table {

// Makes a window covering `rect` (screen pixels) with the given procedure; no
// message is sent. Returns 0 when the table is full.
HWND Add(const RECT& rect, WNDPROC procedure);
// Forgets the window; its handle becomes free.
void Remove(HWND window);
// Forgets every window but the desktop, which is sized to the screen.
void Reset();

}  // namespace window_table
