// The seam between the windowing layer and a display backend.
//
// A backend owns the real (or headless) screen, the clock source and the
// input devices; the layer owns windows, messages and drawing. The layer
// composes the screen into 8-bit system-palette indices (display.h) and asks
// the backend to present it; the backend turns its input into InputEvents.
//
// Backends: headless/ (virtual clock, scripted input, nothing presented) and
// sdl/ (a real window on the real display; the only code that includes SDL).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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
// Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).

struct InputEvent {
    enum class Kind {
        KeyDown,     // key: virtual-key code; alt: Alt held
        KeyUp,
        Char,        // character: one byte of typed text (ANSI)
        Untypable,   // a character was typed that the ANSI set does not have
        MouseMove,   // x, y: new cursor position in screen pixels
        ButtonDown,  // button: 1 left, 2 middle, 3 right; x, y
        ButtonUp,
        // The display asks to close the program's window (a window manager's
        // close button, another client's request); the layer decides what it means.
        CloseRequest,
        Quit,        // the display or the session is going away
    };
    Kind kind;
    WPARAM key = 0;
    bool alt = false;
    char character = 0;
    int16_t x = 0;
    int16_t y = 0;
    int button = 0;
};

// The monitors, in screen pixels, and which of them is the primary one (-1:
// none is marked). No monitors: the screen is one monitor.
struct MonitorLayout {
    std::vector<RECT> monitors;
    int primary = -1;
};

struct BackendOps {
    // The screen size in pixels (for a real display: the bounding box of
    // every monitor).
    void (*screenSize)(int16_t* width, int16_t* height);
    // The tick count (milliseconds, wrapping at 2^32).
    DWORD (*tickCount)();
    // Waits until input is available or the tick count reaches `deadline`
    // (no deadline: until input). Returns the next input event, or nothing
    // when the deadline came first. Never blocks past the deadline.
    std::optional<InputEvent> (*waitForInput)(std::optional<DWORD> deadline);
    // Shows the composed screen (display::Pixels through display::SystemPalette)
    // if it changed since the last call; at most once per display refresh.
    void (*present)();
    // The cursor position in screen pixels, and moving it (clamped to the screen).
    POINT (*cursorPos)();
    void (*setCursorPos)(int16_t x, int16_t y);
    // Saver mode: cursor hidden, keyboard and mouse grabbed, window above all,
    // and kept so while it is on, whatever other programs do to the window.
    void (*setSaverMode)(bool on);
    // Sounds the display's bell (input was refused).
    void (*beep)();
    // The monitors the screen is made of.
    MonitorLayout (*monitors)();
};

namespace backend {
// The backend in use; the executable chooses it before anything else runs.
void Use(const BackendOps* ops);
// The backend to use when none was chosen (the headless backend offers itself).
void OfferDefault(const BackendOps* ops);
const BackendOps& Current();
// The events a backend reports for typed UTF-8 text: a Char for each character
// the layer's set has, an Untypable for each other (code_page::FromUtf8).
std::vector<InputEvent> TypedEvents(std::string_view utf8);
}  // namespace backend
