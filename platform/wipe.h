// Wiping memory that may have held a password before it is let go or reused,
// so that no copy of typed text outlives its use. The writes are ones the
// compiler may not leave out, though nothing reads the memory afterwards.
//
// The string calls keep every copy inside the string's one buffer: a buffer
// that is given up is wiped first, and characters that move or go leave zeros
// behind them.
//
// Copying text moves it through the processor's vector registers, which keep
// it until something else is written there; the registers upper than the
// sixteen that clearing their upper halves reaches may keep it for good. A
// lazily bound library call or a signal saves every register on the stack,
// so each wipe, and each change of a string here, clears the vector
// registers as well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wipe {

void Bytes(void* data, size_t size);
// The vector registers (Bytes and String clear them too).
void Registers();

// The whole of the string's buffer, not only its text; the string is left
// empty with its buffer kept.
void String(std::string& text);
// Makes room for `size` characters; a buffer given up on the way is wiped.
void Reserve(std::string& text, size_t size);
// Replaces the text (`value` may lie inside it).
void Assign(std::string& text, std::string_view value);
void Insert(std::string& text, size_t at, char c);
void Erase(std::string& text, size_t at, size_t count);

}  // namespace wipe
