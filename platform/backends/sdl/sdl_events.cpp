#include "platform/backends/sdl/sdl_events.h"

#include <algorithm>
#include <string>

#include "platform/backends/sdl/sdl_frame.h"
#include "platform/backends/sdl/sdl_keys.h"

namespace sdl_backend {

namespace {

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

void EventTranslator::Translate(const SDL_Event& event, WindowOrigin origin,
                                std::deque<InputEvent>& out)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        InputEvent key{event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown
                                                 : InputEvent::Kind::KeyUp};
        key.key = VirtualKeyFor(event.key.keysym.sym, event.key.keysym.scancode);
        key.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        out.push_back(key);
        // SDL types no text for Backspace, but the layer's edits take its
        // character, as they take every other typed one.
        if (event.type == SDL_KEYDOWN && key.key == VK_BACK) {
            InputEvent typed{InputEvent::Kind::Char};
            typed.character = '\b';
            typed.alt = key.alt;
            out.push_back(typed);
        }
        break;
    }
    case SDL_TEXTINPUT:
        for (const InputEvent& typed : backend::TypedEvents(event.text.text)) out.push_back(typed);
        break;
    case SDL_MOUSEMOTION:
        Move(origin.x + event.motion.x, origin.y + event.motion.y, origin.window, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int number = ButtonNumber(event.button.button);
        if (number == 0) break;
        InputEvent press{event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                           : InputEvent::Kind::ButtonUp};
        press.button = number;
        press.x = Coordinate(origin.x + event.button.x);
        press.y = Coordinate(origin.y + event.button.y);
        press.window = origin.window;
        out.push_back(press);
        break;
    }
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
