// The seam between the windowing layer and a display backend.
//
// A backend owns the real (or headless) screen and the input devices; the
// layer owns windows, messages, drawing and the clock. The two exchange data
// only: the layer hands the backend a DisplayFrame (the screen of 8-bit indices, the
// palette they name, what changed, and its visible top-level windows) and
// takes InputEvents from it. A backend never calls into the layer's windows.
//
// Backends: headless/ (no screen; platform/driver/ drives it for the tests
// and the render tool), sdl/ (real windows on the real display; the only code
// that includes SDL), web/ (a canvas in a browser page), xwindow/ (drawing
// into a window another program owns, the screen hack's) and x11/ (the X
// image the last two share). An executable chooses one by name through
// backend_registry.h. A backend includes nothing of the layer but this seam
// (the `seam` line of layers.txt, which the layers test holds it to).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rgb.h"
#include "platform/types.h"

// Virtual-key codes the program relies on.
constexpr WPARAM VK_LBUTTON = 0x01;
constexpr WPARAM VK_RBUTTON = 0x02;
constexpr WPARAM VK_MBUTTON = 0x04;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;  // Alt
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F4 = 0x73;  // Alt+F4 closes
// Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).

struct InputEvent {
    enum class Kind {
        KeyDown,  // key: virtual-key code; alt: Alt held
        KeyUp,
        Char,        // character: one byte of typed text (ANSI)
        Untypable,   // a character was typed that the ANSI set does not have
        MouseMove,   // x, y: new cursor position in screen pixels
        ButtonDown,  // button: 1 left, 2 middle, 3 right; x, y
        ButtonUp,
        // The display asks to close a window (a window manager's close
        // button, another client's request): `window` names it, or is 0 for
        // the program's window as a whole, whose meaning the layer decides.
        CloseRequest,
        Quit,  // the display or the session is going away
        // The desktop moved the window `window` (the user dragged it): x, y
        // are its new top-left corner in screen pixels.
        WindowMoved,
        // The desktop gave the window `window` the keyboard focus.
        WindowFocused,
        // The monitors changed (one came, went or moved): the layer reads
        // them again. The pointer may be somewhere else after it without the
        // user having moved it.
        DisplayChanged,
    };
    Kind kind;
    WPARAM key = 0;
    bool alt = false;
    char character = 0;
    int16_t x = 0;
    int16_t y = 0;
    int button = 0;
    // A FrameWindow's id: for the window events the window, for the mouse
    // events the one whose picture the pointer is over (0: the backend shows
    // the screen as a whole, and the layer finds the window under x, y).
    uint32_t window = 0;
};

// The monitors, in screen pixels, and which of them is the primary one (-1:
// none is marked). No monitors: the screen is one monitor.
struct MonitorLayout {
    std::vector<RECT> monitors;
    int primary = -1;
};

// How the layer placed a top-level window, for a display that shows it larger
// than the layer's pixels: by its place (from its owner's corner when it has
// an owner, else from its monitor's), centred on its monitor, beside another
// window, or dropped down from its owner (a menu: by its place from its
// owner's corner, over it, shown at once and never given the focus).
enum class Placed : uint8_t { AtPlace, Centred, Beside, DropDown };

// A top-level window of the layer as the screen shows it.
struct FrameWindow {
    uint32_t id = 0;     // never the same for two windows of one run; never 0
    uint32_t owner = 0;  // the id of the window that owns it (it stays above it), or 0
    // Another program's window that owns it, as desktopActiveWindow named it, or 0.
    uint64_t desktopOwner = 0;
    RECT place{};  // in screen pixels
    // The part of the window that moves it when dragged, in the window's own
    // pixels (its caption bar without its buttons); empty when there is none.
    RECT dragArea{};
    std::string title;  // the caption, in the layer's one-byte (Latin-1) characters
    bool active = false;
    Placed placed = Placed::AtPlace;
    uint32_t beside = 0;  // with Placed::Beside, the window it was placed beside
    // Its own picture, its place's size (system-palette indices, rows from the
    // top), whatever lies over it on the screen; and its rows top to bottom - 1
    // drawn since the frame before (all of them in the first frame it is in).
    const BYTE* pixels = nullptr;
    int16_t changedTop = 0;
    int16_t changedBottom = 0;
};

// What the layer shows. The pointers stay valid, and what they point at
// unchanged, until the next present.
struct DisplayFrame {
    int16_t width = 0;
    int16_t height = 0;
    const BYTE* pixels = nullptr;  // width x height system-palette indices, rows from the top
    const std::array<display::Rgb, display::SystemPaletteSize>* palette = nullptr;
    // What changed since the frame before: the area whose indices changed
    // (whole rows), and whether any colour of the palette did.
    RECT changed{};
    bool paletteChanged = false;
    std::vector<FrameWindow> windows;  // the visible ones, bottom first
    // Whether the layer's windows draw a cursor under the pointer (the last
    // one set is not none). Saver mode shows the pointer only while they do.
    bool cursorShown = true;
};

// The picture a desktop shows for the program's windows (in a task bar, a
// window switcher): width x height pixels as red, green and blue bytes, rows
// from the top. The executable hands it to a backend that makes desktop
// windows when it opens it, as data: the backend never looks up the layer's
// resources. Empty: the desktop's own.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The clock GetTickCount reads on a backend: the system's, or a virtual one
// that stands still until what drives the backend moves it
// (tick_count::SetVirtual).
enum class Clock : uint8_t { System, Virtual };

struct BackendOps {
    // The screen size in pixels (for a real display: the bounding box of
    // every monitor).
    void (*screenSize)(int16_t* width, int16_t* height);
    // Waits until input is available or the tick count reaches `deadline`
    // (no deadline: until input). Returns the next input event, or nothing
    // when the deadline came first. Never blocks past the deadline.
    std::optional<InputEvent> (*waitForInput)(std::optional<DWORD> deadline);
    // Shows the frame; a backend may show it later (at most once per display
    // refresh), but before it next waits past that time.
    void (*present)(const DisplayFrame& frame);
    // The cursor position in screen pixels.
    POINT (*cursorPos)();
    // Optional (null when the display cannot): moving the cursor (clamped to
    // the screen), and saver mode: cursor hidden, keyboard and mouse grabbed,
    // window above all, and kept so while it is on, whatever other programs
    // do to the window.
    void (*setCursorPos)(int16_t x, int16_t y);
    void (*setSaverMode)(bool on);
    // Optional: sounds the display's bell (input was refused).
    void (*beep)();
    // Optional (null: the screen is one monitor): the monitors it is made of.
    MonitorLayout (*monitors)();
    // Optional: the desktop's active window when it is another program's, as
    // a number of the backend's own for it; 0 when there is none (or it is
    // one of the layer's).
    uint64_t (*desktopActiveWindow)();

    // What the layer takes from the backend when it opens on it (platform::Open):
    Clock clock = Clock::System;
    // Whether a timer's deferral (DeferTimer) is honoured: a backend that
    // sleeps until then, or moves its clock straight there.
    bool honoursDeferrals = false;
    // Whether the screen's colours may wait until something reads them: a
    // backend that never reads a frame's palette when it is presented (the
    // headless one, whose frames are read at moments of their own, through
    // display_frame::Resolved). Every other backend's frames carry their
    // colours as they are.
    bool coloursWait = false;
};

namespace backend {
// The backend in use: the one the layer was opened on (platform::Open). Until
// then an inert one: no input ever comes.
const BackendOps& Current();
// Saver mode on the backend in use, when it has one.
void SaverMode(bool on);
// The events a backend reports for typed UTF-8 text: a Char for each character
// the layer's set has, an Untypable for each other (code_page::FromUtf8).
std::vector<InputEvent> TypedEvents(std::string_view utf8);
// For a backend's wait: microseconds until the tick the deadline comes on
// (timers come on the platform's tick, tick_count.h), 0 when it has come; -1
// for no deadline.
int64_t MicrosToDeadline(std::optional<DWORD> deadline);
}  // namespace backend
