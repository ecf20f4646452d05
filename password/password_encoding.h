// The screen-saver password as stored: never as typed, but upper-cased and
// passed through a fixed two-pass chain of this program's own. The encoding
// keeps the length, never produces a zero byte, and turns every character it
// changes into one a line of an initialisation file can hold. Passwords are
// checked by encoding the typed text the same way; nothing is ever decoded.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Mixed into the first character of each pass. Every encoding the program
// makes uses it, so it must never change once passwords are stored.
constexpr uint8_t PassStartConstant = 0x4F;

// Up to 20 characters plus the terminating zero.
constexpr int PasswordCapacity = 21;

// Whether a character may stand in an encoded password.
bool IsAllowedPasswordCharacter(uint8_t character);
// ch becomes ch XOR (value mod 256) when that is allowed; TRUE when it changed.
BOOL CombineIfAllowed(char& ch, int value);
void ChainEncode(char* text);
// Upper-cases the text (a to z), then chains it: in place.
void EncodePassword(char* text);
