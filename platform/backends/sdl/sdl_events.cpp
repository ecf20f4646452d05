/*
 * Turns SDL events, and input the caller has already decoded, into InputEvents appended to the
 * caller's queue. Translate unpacks an SDL event, adds the window's origin to mouse positions and
 * passes the parts on to the same methods that decoded input goes through. The one piece of state
 * is the last reported position, which Move keeps for real motion and warps alike. A warp
 * therefore has to be reported before its echo is translated, or the echo counts as the move and
 * the warp is dropped.
 */
#include "platform/backends/sdl/sdl_events.h"

#include <algorithm>
#include <string>

#include "platform/backends/sdl/sdl_geometry.h"
#include "platform/backends/sdl/sdl_keys.h"

namespace sdl_backend {

namespace {

// 0 stands for a button the layer does not get; Button drops its press and its release alike.
int ButtonNumber(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 3;
    // Back and forward must end the saver too; the layer knows three buttons.
    case SDL_BUTTON_MIDDLE:
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2: return 2;
    default: return 0;
    }
}

}  // namespace

void EventTranslator::Move(int x, int y, uint32_t over, std::deque<InputEvent>& out)
{
    // Clamped before the comparison, so movement wholly outside the 16-bit range is not reported
    // again: x 40000 and then 50000 both become 32767.
    const POINT at{Coordinate(x), Coordinate(y)};
    if (lastMove_ && lastMove_->x == at.x && lastMove_->y == at.y) return;
    lastMove_ = at;
    InputEvent move{InputEvent::Kind::MouseMove};
    move.x = at.x;
    move.y = at.y;
    move.window = over;
    out.push_back(move);
}

void EventTranslator::Warped(int16_t x, int16_t y, std::deque<InputEvent>& out)
{
    Move(x, y, 0, out);
}

// A Backspace press gives KeyDown and then Char; its release gives KeyUp alone.
void EventTranslator::Key(bool down, WPARAM key, bool alt, std::deque<InputEvent>& out)
{
    InputEvent event{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    event.key = key;
    event.alt = alt;
    out.push_back(event);
    // No text is typed for Backspace, but the layer's edits take its
    // character, as they take every other typed one.
    if (down && key == VK_BACK) {
        InputEvent typed{InputEvent::Kind::Char};
        typed.character = '\b';
        typed.alt = alt;
        out.push_back(typed);
    }
}

void EventTranslator::Text(const char* utf8, std::deque<InputEvent>& out)
{
    for (const InputEvent& typed : backend::TypedEvents(utf8)) out.push_back(typed);
}

// Leaves lastMove_ alone, so a press at a new place does not swallow a later motion to that place.
void EventTranslator::Button(bool down, int button, int x, int y, uint32_t over,
                             std::deque<InputEvent>& out)
{
    const int number = ButtonNumber(static_cast<Uint8>(button));
    if (number == 0) return;
    InputEvent press{down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp};
    press.button = number;
    press.x = Coordinate(x);
    press.y = Coordinate(y);
    press.window = over;
    out.push_back(press);
}

void EventTranslator::Translate(const SDL_Event& event, WindowOrigin origin,
                                std::deque<InputEvent>& out)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A key with no virtual-key code is still queued, as 0xFF. Either Alt key sets the flag.
        Key(event.type == SDL_KEYDOWN,
            VirtualKeyFor(event.key.keysym.sym, event.key.keysym.scancode),
            (event.key.keysym.mod & KMOD_ALT) != 0, out);
        break;
    case SDL_TEXTINPUT: Text(event.text.text, out); break;
    case SDL_MOUSEMOTION:
        // SDL gives positions within the window: motion at 10, 20 in a window whose corner is at
        // 1920, 0 is reported at 1930, 20.
        Move(origin.x + event.motion.x, origin.y + event.motion.y, origin.window, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        Button(event.type == SDL_MOUSEBUTTONDOWN, event.button.button, origin.x + event.button.x,
               origin.y + event.button.y, origin.window, out);
        break;
    case SDL_QUIT: out.push_back(InputEvent{InputEvent::Kind::Quit}); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            InputEvent close{InputEvent::Kind::CloseRequest};
            close.window = origin.window;
            out.push_back(close);
        }
        break;
    default: break;
    }
}

}  // namespace sdl_backend
