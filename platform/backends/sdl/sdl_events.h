// SDL events to the layer's InputEvents.
//
// Needs SDL's event definitions only; the translator keeps the little state
// that translating needs, so it can be tested with made-up events. Keys, typed
// text, motion, the five mouse buttons, a window's close (for the layer's
// window it shows) and quitting are translated; the wheel,
// touch, controllers and drag-and-drop are not input to the layer.
//
// Pointer warps: SDL_WarpMouseGlobal makes the server send a motion event to
// the new place. The backend reports a warp as one MouseMove at once (so it is
// seen even without a window), and then drops motion events that land where
// the last reported MouseMove already was, which is where the echo lands.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

#include "platform/backend.h"

namespace sdl_backend {

// The window an event came from: where its top-left corner is, in the layer's
// screen coordinates, and the layer's window it shows (0: the cover), which
// its mouse events name.
struct WindowOrigin {
    int x = 0;
    int y = 0;
    uint32_t window = 0;
};

class EventTranslator {
public:
    // Appends the InputEvents that `event` stands for; nothing for events the
    // layer does not see.
    void Translate(const SDL_Event& event, WindowOrigin origin, std::deque<InputEvent>& out);
    // The backend moved the pointer to x, y (screen coordinates).
    void Warped(int16_t x, int16_t y, std::deque<InputEvent>& out);
    // The same input from windows SDL does not know (the cover on X11),
    // already decoded; positions in screen coordinates, over the cover.
    void Key(bool down, WPARAM key, bool alt, std::deque<InputEvent>& out);
    void Text(const char* utf8, std::deque<InputEvent>& out);
    void Motion(int x, int y, std::deque<InputEvent>& out) { Move(x, y, 0, out); }
    // `button`: SDL's number (1 left, 2 middle, 3 right, 4 and 5 the side
    // ones); `over`: the layer's window the pointer is over (0: the cover).
    void Button(bool down, int button, int x, int y, uint32_t over, std::deque<InputEvent>& out);
    // Where the last reported MouseMove put the pointer, if any was.
    std::optional<POINT> LastPosition() const { return lastMove_; }

private:
    void Move(int x, int y, uint32_t over, std::deque<InputEvent>& out);
    std::optional<POINT> lastMove_;
};

}  // namespace sdl_backend
