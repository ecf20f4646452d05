// SDL key codes to the layer's virtual-key codes, and text between SDL's
// UTF-8 and the layer's one-byte characters.
//
// Needs SDL's key definitions only (no display). Letters and digits become
// their upper-case ASCII codes, function keys F1..F24 0x70.., the keypad
// 0x60..0x6F, punctuation the usual OEM codes; left and right Shift, Ctrl and
// Alt are not told apart. Keys with no virtual-key code become 0xFF.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/types.h"

namespace sdl_backend {

constexpr WPARAM UnknownVirtualKey = 0xFF;

// `sym` decides (it follows the keyboard layout, as virtual keys do); the
// scancode is the fallback for the digit row of layouts whose unshifted digit
// keys type something else.
WPARAM VirtualKeyFor(SDL_Keycode sym, SDL_Scancode scancode);

// Appends one byte per character of UTF-8 `text` that Latin-1 can hold; other
// characters and malformed bytes are dropped.
void AppendLatin1(const char* text, std::string& out);

// The layer's one-byte (Latin-1) text as UTF-8, for what SDL shows (titles).
std::string Utf8FromLatin1(const std::string& text);

}  // namespace sdl_backend
