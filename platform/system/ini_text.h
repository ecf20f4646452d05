// The text of an initialisation file: finding a value in it and producing the
// text that results from setting a key. No file access here, so that reads,
// writes and the fuzzer share one reading of the format.
//
// The text is split at LF; a CR just before the LF belongs to the line break.
// Each line is one of:
//   blank    nothing but blanks (space, tab, CR, VT, FF)
//   comment  first non-blank character is ';'
//   section  first non-blank character is '['; the name runs to the first ']'
//            or, when the line has no ']', to the end of the line
//   key      contains '='; the key is the text before the first '=', the
//            value the text after it
//   other    anything else (kept, never matched)
// Names and values are trimmed of blanks; names match ignoring ASCII letter
// case. Keys before the first section header belong to no section. Only the
// first section of a given name is consulted, and in it the first key of a
// given name. A UTF-8 byte order mark at the start of the text is ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ini {

enum class LineKind { Blank, Comment, Section, Key, Other };

struct Line {
    LineKind kind = LineKind::Blank;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
    size_t begin = 0;        // content is [begin, end), without the line break
    size_t end = 0;
    size_t next = 0;  // start of the following line; next == end: no line break
};

// Reads the line starting at pos, which must be below text.size().
Line ReadLine(std::string_view text, size_t pos);

std::string_view Trim(std::string_view text);

// Whether two names are the same once trimmed, ignoring ASCII letter case.
bool SameName(std::string_view a, std::string_view b);

// The trimmed value of the key, or nothing when the section or key is missing.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// A plain unsigned decimal (digits only, at least one, after trimming) that
// fits 16 bits.
std::optional<uint16_t> ParseNumber(std::string_view value);

// Whether the names and value can be written without changing the file's
// structure: no line breaks anywhere, no ']' in the section, no '=' in the key,
// and a key that is not blank and does not read as a section or comment.
bool CanWrite(std::string_view section, std::string_view key, std::string_view value);

// The text after setting key=value. The first matching key line has its
// content replaced and keeps its line break; a missing key goes after the last
// non-blank line of the section; a missing section goes at the end of the
// text. New line breaks copy the text's first one (CRLF or LF). Every other
// byte is kept. Nothing when CanWrite refuses the arguments.
std::optional<std::string> SetValue(std::string_view text, std::string_view section,
                                    std::string_view key, std::string_view value);

}  // namespace ini
