// SDL key codes to the layer's virtual-key codes (typed text and titles go
// through platform/code_page.h).
//
// Needs SDL's key definitions only (no display). Letters and digits become
// their upper-case ASCII codes, function keys F1..F24 0x70.., the keypad
// 0x60..0x6F, punctuation the usual OEM codes; left and right Shift, Ctrl and
// Alt are not told apart. Keys with no virtual-key code become 0xFF.
#pragma once

#include <SDL.h>

#include "platform/types.h"

namespace sdl_backend {

constexpr WPARAM UnknownVirtualKey = 0xFF;

// `sym` decides (it follows the keyboard layout, as virtual keys do); the
// scancode is the fallback for the digit row of layouts whose unshifted digit
// keys type something else.
WPARAM VirtualKeyFor(SDL_Keycode sym, SDL_Scancode scancode);

}  // namespace sdl_backend
