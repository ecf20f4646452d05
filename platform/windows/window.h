// Windows: the handles, rectangles and procedures of the layer's windows, and
// what the rest of the layer (drawing, the display, the backends) asks of them.
//
// The full set of window calls (classes, creation, the queue, focus, ...) is in
// user.h. A window's client area is its whole rectangle: the layer draws no
// frames. Handle 1 is the desktop, which covers the screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/drawing/display.h"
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

// A bare top-level window covering `rect` (screen pixels) with the given
// procedure, shown on top of the others; no message is sent and it is neither
// activated nor made invalid. Returns 0 when the table is full. For tests that
// want a window without a class.
HWND Add(const RECT& rect, WNDPROC procedure);
// Destroys a window without sending it anything.
void Remove(HWND window);

// The children of a window in the order they were made, which is also the
// order in which they are drawn (later ones above earlier ones).
std::vector<HWND> Children(HWND parent);
// The top-level window a window belongs to (itself when it is top-level); 0
// for no window or the desktop.
HWND TopLevelOf(HWND window);
// The top-level windows, bottom first.
std::vector<HWND> StackingOrder();
// The number the display knows a window by (FrameWindow::id), never that of
// another window of this layer; 0 for no window. FromSerial: the live window
// with that number, or 0.
uint32_t SerialOf(HWND window);
HWND FromSerial(uint32_t serial);
// A number that changes whenever anything the screen's list of windows is made
// of may have changed: a top-level window made, destroyed, shown, hidden,
// moved, sized, restacked, activated, enabled, disabled or sent WM_SETTEXT (a
// window's answer to WM_GETTEXT is taken to change only then). Never the same
// again after a change until the layer is opened afresh, when it starts
// again with everything that reads it.
uint64_t TopLevelVersion();

// The part of a top-level window that its children show in, in the window's
// own pixels: inside a frame that its class draws around them (a dialog's
// modal frame and caption bar), which no child paints over and no click on a
// child's part outside it reaches. Set as the window is made; the whole window
// until then.
void SetChildArea(HWND window, const RECT& area);

// The layer's own active window (GetActiveWindow, while none of the layer's
// is active, names the desktop's, another program's).
HWND ActiveWindow();
// For GetActiveWindow's stand-in for another program's window: the backend's
// number for that window; 0 for every window of the layer's own.
uint64_t DesktopWindowOf(HWND window);

// How a top-level window was placed (centred on its monitor, beside
// `beside`), for a display that shows it larger than the layer's pixels and
// places it likewise; moving it (MoveWindow) makes it placed by its place again.
void SetPlacement(HWND window, Placed placed, HWND beside = 0);
Placed PlacementOf(HWND window, HWND* beside);

// Where a device context of `window` draws: the surface of its top-level
// window, the window's origin on that surface and the part of the surface the
// window may draw in (the window clipped by its ancestors, and a child by its
// top-level window's child area).
struct DrawTarget {
    BYTE* pixels;
    int stride;  // bytes per row
    int originX;
    int originY;
    int clipLeft;
    int clipTop;
    int clipRight;
    int clipBottom;
    display::SurfaceId surface;  // the surface `pixels` belongs to
};
// False for the desktop, unknown windows and windows with nothing to draw in.
bool GetDrawTarget(HWND window, DrawTarget* target);

// What a window's class keeps for the window (a control's state, a dialog's
// record): owned by the window and freed with it, after its WM_DESTROY.
struct ClassState {
    virtual ~ClassState() = default;
};
// Gives the window its class state (replacing any it had); false for no window.
bool SetClassState(HWND window, std::unique_ptr<ClassState> state);
ClassState* GetClassState(HWND window);
// The window's class state when it is a T, else null.
template <class T>
T* ClassStateOf(HWND window)
{
    return dynamic_cast<T*>(GetClassState(window));
}

// The cursor last given to SetCursor (0: none is drawn).
HANDLE CurrentCursor();
// Whether a key (a virtual-key code, or VK_LBUTTON / VK_RBUTTON / VK_MBUTTON)
// is held, as far as the input taken from the queue tells.
bool KeyHeld(WPARAM key);

}  // namespace window_table
