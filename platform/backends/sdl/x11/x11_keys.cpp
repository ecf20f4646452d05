/*
 * Turns an X key symbol and the server's key code into a virtual-key code by way of SDL's own
 * values. The symbol becomes an SDL key code, by arithmetic where both sides number their keys in
 * runs and by table otherwise. The key code becomes a scancode for the digit row alone. Both then
 * go to VirtualKeyFor, which makes the choice. Nothing is stored between calls.
 */
#include "platform/backends/sdl/x11/x11_keys.h"

#include <X11/keysym.h>

#include "platform/backends/sdl/sdl_keys.h"

namespace sdl_backend {

namespace {

struct SymPair {
    KeySym sym;
    SDL_Keycode key;
};

// Searched from the top, but each symbol stands here once, so the order is free. Several symbols
// may share a key: Meta counts as Alt, and Shift+Tab's own symbol as Tab.
constexpr SymPair NamedSyms[] = {
    {XK_BackSpace, SDLK_BACKSPACE},
    {XK_Tab, SDLK_TAB},
    {XK_ISO_Left_Tab, SDLK_TAB},
    {XK_Return, SDLK_RETURN},
    {XK_Escape, SDLK_ESCAPE},
    {XK_Delete, SDLK_DELETE},
    {XK_Home, SDLK_HOME},
    {XK_End, SDLK_END},
    {XK_Left, SDLK_LEFT},
    {XK_Up, SDLK_UP},
    {XK_Right, SDLK_RIGHT},
    {XK_Down, SDLK_DOWN},
    {XK_Prior, SDLK_PAGEUP},
    {XK_Next, SDLK_PAGEDOWN},
    {XK_Insert, SDLK_INSERT},
    {XK_Pause, SDLK_PAUSE},
    {XK_Print, SDLK_PRINTSCREEN},
    {XK_Help, SDLK_HELP},
    {XK_Menu, SDLK_APPLICATION},
    {XK_Caps_Lock, SDLK_CAPSLOCK},
    {XK_Num_Lock, SDLK_NUMLOCKCLEAR},
    {XK_Scroll_Lock, SDLK_SCROLLLOCK},
    {XK_Shift_L, SDLK_LSHIFT},
    {XK_Shift_R, SDLK_RSHIFT},
    {XK_Control_L, SDLK_LCTRL},
    {XK_Control_R, SDLK_RCTRL},
    {XK_Alt_L, SDLK_LALT},
    {XK_Alt_R, SDLK_RALT},
    {XK_Meta_L, SDLK_LALT},
    {XK_Meta_R, SDLK_RALT},
    {XK_ISO_Level3_Shift, SDLK_MODE},
    {XK_Mode_switch, SDLK_MODE},
    {XK_Super_L, SDLK_LGUI},
    {XK_Super_R, SDLK_RGUI},
    // The keypad is its keys whatever Num Lock says, as SDL has it.
    {XK_KP_Enter, SDLK_KP_ENTER},
    {XK_KP_Multiply, SDLK_KP_MULTIPLY},
    {XK_KP_Add, SDLK_KP_PLUS},
    {XK_KP_Subtract, SDLK_KP_MINUS},
    {XK_KP_Decimal, SDLK_KP_PERIOD},
    {XK_KP_Delete, SDLK_KP_PERIOD},
    {XK_KP_Divide, SDLK_KP_DIVIDE},
    {XK_KP_Insert, SDLK_KP_0},
    {XK_KP_End, SDLK_KP_1},
    {XK_KP_Down, SDLK_KP_2},
    {XK_KP_Next, SDLK_KP_3},
    {XK_KP_Left, SDLK_KP_4},
    {XK_KP_Begin, SDLK_KP_5},
    {XK_KP_Right, SDLK_KP_6},
    {XK_KP_Home, SDLK_KP_7},
    {XK_KP_Up, SDLK_KP_8},
    {XK_KP_Prior, SDLK_KP_9},
};

SDL_Keycode KeycodeOf(KeySym sym)
{
    // Latin-1 symbols are their characters, as SDL's key codes of those keys are.
    if (sym >= XK_space && sym <= XK_ydiaeresis) {
        // SDL names letter keys by their lower case: XK_A (0x41) gives 'a' (0x61). Accented
        // capitals are not folded.
        if (sym >= XK_A && sym <= XK_Z) return static_cast<SDL_Keycode>(sym - XK_A + 'a');
        return static_cast<SDL_Keycode>(sym);
    }
    if (sym >= XK_F1 && sym <= XK_F12) return static_cast<SDL_Keycode>(SDLK_F1 + (sym - XK_F1));
    // A range of its own, because SDL's codes for F13 onwards do not follow F12's.
    if (sym >= XK_F13 && sym <= XK_F24) return static_cast<SDL_Keycode>(SDLK_F13 + (sym - XK_F13));
    // X puts the keypad's 0 before 1, SDL after 9, so 0 cannot share the sum.
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return sym == XK_KP_0 ? SDLK_KP_0 : static_cast<SDL_Keycode>(SDLK_KP_1 + (sym - XK_KP_1));
    for (const SymPair& pair : NamedSyms)
        if (pair.sym == sym) return pair.key;
    return SDLK_UNKNOWN;
}

// The server's key codes are the kernel's plus 8; the kernel's digit row is
// 2 to 11 (1 to 9, then 0).
SDL_Scancode ScancodeOf(unsigned keycode)
{
    // Key code 12 gives SDL_SCANCODE_1 + 2, the 3 key, even on a layout where its unshifted symbol
    // is no digit.
    if (keycode >= 10 && keycode <= 18)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + static_cast<int>(keycode - 10));
    if (keycode == 19) return SDL_SCANCODE_0;
    // Outside the digit row the place says nothing, and the symbol alone is left to decide.
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

WPARAM VirtualKeyForX(KeySym sym, unsigned keycode)
{
    return VirtualKeyFor(KeycodeOf(sym), ScancodeOf(keycode));
}

}  // namespace sdl_backend
