// X key symbols to the layer's virtual-key codes, by way of SDL's key codes
// (sdl_keys.h decides): the same keys as SDL's own windows give, for the
// cover's windows, which SDL does not see. Needs Xlib's key definitions only.
#pragma once

#include <X11/X.h>

#include "platform/types.h"

namespace sdl_backend {

// `sym`: the key's unshifted symbol (its first); `keycode`: the server's code
// for the key, whose place decides for the digit row as SDL's scancode does.
WPARAM VirtualKeyForX(KeySym sym, unsigned keycode);

}  // namespace sdl_backend
