/*
 * Turns an SDL key into a virtual-key code, trying the key symbol first and the physical key last.
 * Runs of consecutive symbols are computed by offset, other symbols are looked up in a table, and
 * the scancode is asked only when both fail. No state is kept between calls.
 */
#include "platform/backends/sdl/sdl_keys.h"

#include "platform/backend.h"

namespace sdl_backend {

namespace {

struct KeyPair {
    SDL_Keycode sym;
    WPARAM key;
};

// Several symbols may share a key, as the three Returns do, but each symbol stands here once: the
// search stops at its first match.
constexpr KeyPair NamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},        {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_RETURN2, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},     {SDLK_DELETE, VK_DELETE},  {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},         {SDLK_LEFT, VK_LEFT},      {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},      {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},    {SDLK_LCTRL, VK_CONTROL},  {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},       {SDLK_RALT, VK_MENU},      {SDLK_MODE, VK_MENU},
    {SDLK_PAUSE, 0x13},         {SDLK_CAPSLOCK, 0x14},     {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},      {SDLK_PRINTSCREEN, 0x2C},  {SDLK_INSERT, 0x2D},
    {SDLK_HELP, 0x2F},          {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D},   {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},      {SDLK_KP_PERIOD, 0x6E},    {SDLK_KP_DECIMAL, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},     {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_SEMICOLON, 0xBA},     {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},         {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},     {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD},  {SDLK_QUOTE, 0xDE},
};

}  // namespace

WPARAM VirtualKeyFor(SDL_Keycode sym, SDL_Scancode scancode)
{
    // SDL's letter symbols are lower-case ASCII, so SDLK_c gives 'A' + 2 = 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<WPARAM>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<WPARAM>(sym);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<WPARAM>(VK_F1 + (sym - SDLK_F1));
    // SDL's codes for F13 on do not follow F12's, so they need a range of their own; F13 gives
    // 0x70 + 12 = 0x7C.
    if (sym >= SDLK_F13 && sym <= SDLK_F24)
        return static_cast<WPARAM>(VK_F1 + 12 + (sym - SDLK_F13));
    // SDL puts keypad 0 after 9, so it is tested apart; keypad 3 gives 0x63.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<WPARAM>(0x61 + (sym - SDLK_KP_1));
    if (sym == SDLK_KP_0) return 0x60;
    for (const KeyPair& pair : NamedKeys)
        if (pair.sym == sym) return pair.key;
    // SDL numbers the digit row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<WPARAM>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return '0';
    return UnknownVirtualKey;
}

}  // namespace sdl_backend
