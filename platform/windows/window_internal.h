// The window manager's own records, shared by its files (window, queue, focus,
// hooks), and its parts of the layer's record (layer_record.h); nothing else
// includes this.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/drawing/display.h"
#include "platform/windows/user.h"

namespace wm {

struct ClassRecord {
    std::string name;
    WNDCLASS info{};
};

struct WindowRecord {
    bool used = false;
    bool destroying = false;
    uint32_t serial = 0;  // the window's id for the display: never reused
    int classIndex = -1;  // -1: a bare window (window_table::Add)
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;  // children only
    HWND owner = 0;   // top-level windows only
    WORD id = 0;
    HINSTANCE instance = 0;
    std::string text;
    RECT rect{};  // children: relative to the parent's client area; others: screen
    bool visible = false;
    bool enabled = true;
    bool invalid = false;
    bool erase = false;
    std::vector<HWND> children;      // in the order they were made
    display::SurfaceId surface = 0;  // top-level windows only
    // Top-level windows only: where its children may show, in its own pixels
    // (inside the frame its class draws); none set: the whole window.
    std::optional<RECT> childArea;
    Placed placed = Placed::AtPlace;  // top-level windows only
    HWND beside = 0;
    // Nonzero: no window of ours but the stand-in for another program's on
    // the desktop (the backend's number for it), never shown, never active.
    uint64_t desktopWindow = 0;
    std::unique_ptr<window_table::ClassState> classState;
};

constexpr HWND DesktopHandle = 1;

struct State {
    std::vector<WindowRecord> windows = std::vector<WindowRecord>(2);
    std::vector<ClassRecord> classes;
    std::vector<HWND> stacking;  // top-level windows, bottom first
    uint32_t lastSerial = 0;
    std::deque<MSG> posted;
    int invalidCount = 0;  // windows with invalid set, so the queue can skip its search
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    HANDLE cursor = 0;
    std::vector<std::string> registeredMessages;  // number 0xC000 + index
    std::vector<HOOKPROC> filters;                // installed, the current last
    std::vector<const void*> addressParams;       // in flight; null: free slot
    uint64_t topLevelVersion = 0;                 // window_table::TopLevelVersion
};

// The queue's part (message_queue.cpp): what the input taken so far left.
struct EraseContext {
    HWND window;
    HDC dc;
    bool dispatching;
};

struct Press {
    bool valid = false;
    int button = 0;
    HWND window = 0;
    DWORD time = 0;
    int16_t x = 0;
    int16_t y = 0;
};

// The key held down last and the window its WM_KEYDOWN went to: the
// characters that key types go to that window too, as if translated from its
// key-down, even when the key-down's handling has moved the focus meanwhile
// (a key that opens the password prompt must not type into its field).
// Typed with Alt held, its characters are system characters, as its key-down
// is a system key: the backend's characters do not say whether Alt was held.
struct HeldKey {
    WPARAM key = 0;
    HWND window = 0;
    bool alt = false;
};

struct InputState {
    std::array<bool, 256> keys{};
    WPARAM buttons = 0;  // MK_ bits
    Press lastPress;
    HeldKey typing;
    std::vector<EraseContext> eraseContexts;
};

State& S();
// Something window_table::TopLevelVersion covers changed.
void TopLevelChanged();

// The record of a live window (the desktop included), or null.
WindowRecord* Find(HWND window);
// The record of a live window that is not being destroyed.
WindowRecord* FindAlive(HWND window);
bool IsTopLevel(const WindowRecord& record);
// The window's rectangle in screen pixels.
RECT ScreenRect(HWND window);
// Visible itself and through all its ancestors.
bool ShownOnScreen(HWND window);
// Enabled itself and through all its ancestors.
bool AcceptsInput(HWND window);
// Whether `window` is `ancestor` or lies inside it.
bool IsWithin(HWND window, HWND ancestor);

// Marks the window, and every window inside it, as needing paint.
void Invalidate(HWND window, bool erase);
void Validate(HWND window);
// Puts the top-level window at the top of its band (windows above all others,
// or the rest) with the windows it owns above it, and tells the display.
void BringToTop(HWND window);
// Tells the display which surfaces are shown, in stacking order.
void UpdateStacking();

// Activation (focus.cpp). With `force`, the window losing activation cannot
// refuse (it is going away or hidden). False when refused.
bool Activate(HWND window, bool force);
// The window that should be active once `leaving` (and everything it owns)
// stops being: its owner if that can be active, else the topmost top-level
// window that can.
HWND NextToActivate(HWND leaving);
HWND ChangeFocus(HWND window);
// Forgets focus, activation and capture pointing into a window going away.
void ForgetWindow(HWND window);

// The stand-in for the desktop's window `desktopWindow` of another program
// (made the first time it is asked for), or 0.
HWND StandInFor(uint64_t desktopWindow);

// The queue (message_queue.cpp).
void DropPostedFor(HWND window);

const BackendOps& Backend();

}  // namespace wm
