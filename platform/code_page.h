// The layer's character set: every text of the layer is bytes of the Western
// ANSI set (code page 1252), one byte per character. This file is the one
// place that knows which Unicode character each byte stands for; typed text
// (UTF-8 from the display) comes in through it, and text that goes out to the
// display (window titles, glyphs) goes out through it.
//
// The set has no character at 0x81, 0x8D, 0x8F, 0x90 and 0x9D; those bytes
// show as U+FFFD and cannot be typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace code_page {

// The Unicode character a byte stands for (U+FFFD for the five unassigned).
char32_t ToUnicode(unsigned char byte);
// The byte that stands for a Unicode character, or nothing when the set has none.
std::optional<unsigned char> FromUnicode(char32_t character);

// The layer's text as UTF-8.
std::string ToUtf8(std::string_view text);

// Typed UTF-8 text, one entry per character: its byte, or nothing for a
// character the set does not have. A malformed sequence (a stray continuation
// byte, a sequence cut short, an over-long form, a surrogate, a value beyond
// U+10FFFF) counts as one character the set does not have; decoding goes on at
// the first byte that does not belong to it.
std::vector<std::optional<char>> FromUtf8(std::string_view utf8);

}  // namespace code_page
