/*
 * Parses and edits initialisation text held in memory, leaving file access to the caller. ReadLine
 * classifies one line and tells where the next begins, and Locate walks these lines to the first
 * matching section and key. FindValue and SetValue both rely on Locate, so a write changes the
 * same line that a read would return. Names and values found are views into the caller's text,
 * which must outlive them; SetValue builds a new string and leaves its input alone.
 */
#include "platform/system/ini_text.h"

namespace ini {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// ASCII letters only and independent of the locale; other bytes are compared as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Where a section and key sit in the text.
struct Place {
    bool sectionFound = false;
    Line anchor;  // last non-blank line of the section, its header at least
    bool keyFound = false;
    Line keyLine;
};

// Stops at the key or at the end of the first matching section, so a read
// does not walk the rest of the file.
Place Locate(std::string_view text, std::string_view section, std::string_view key)
{
    Place place;
    for (size_t pos = 0; pos < text.size();) {
        const Line line = ReadLine(text, pos);
        pos = line.next;
        if (line.kind == LineKind::Section) {
            // Any further header ends the search, even one with the same name, so keys in a
            // repeated section are not seen.
            if (place.sectionFound) break;
            if (SameName(line.name, section)) {
                place.sectionFound = true;
                place.anchor = line;
            }
            continue;
        }
        // Blank lines do not move the anchor, so a new key lands above the empty lines that
        // separate two sections. Comments and unknown lines do move it.
        if (!place.sectionFound || line.kind == LineKind::Blank) continue;
        place.anchor = line;
        if (line.kind == LineKind::Key && SameName(line.name, key)) {
            place.keyFound = true;
            place.keyLine = line;
            break;
        }
    }
    return place;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

}  // namespace

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The range from begin to end leaves out the line break, and next is where the following line
// starts: for "a=1\r\nb=2" at 0 these are 0, 3 and 5. Pass 0 or the next of an earlier line as
// pos, since the text from there on is taken as a line's start.
Line ReadLine(std::string_view text, size_t pos)
{
    Line line;
    line.begin = pos;
    // Starting after the byte order mark lets a header on the first line be recognised, and keeps
    // the mark in place when SetValue replaces that line.
    if (pos == 0 && text.starts_with(kByteOrderMark)) line.begin = kByteOrderMark.size();

    const size_t lf = text.find('\n', line.begin);
    if (lf == text.npos) {
        line.end = line.next = text.size();
    } else {
        line.next = lf + 1;
        line.end = (lf > line.begin && text[lf - 1] == '\r') ? lf - 1 : lf;
    }

    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    const std::string_view trimmed = Trim(content);
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
    } else if (trimmed.front() == ';') {
        // Only a leading ';' makes a comment; in "a=1 ; x" the value is "1 ; x".
        line.kind = LineKind::Comment;
    } else if (trimmed.front() == '[') {
        // A header missing its ']' still opens a section, named by the rest of
        // the line: a damaged header should not fold its keys into the section
        // above it.
        const std::string_view rest = trimmed.substr(1);
        line.kind = LineKind::Section;
        line.name = Trim(rest.substr(0, rest.find(']')));
    } else if (const size_t eq = content.find('='); eq != content.npos) {
        // The first '=' divides the line, so "a=b=c" is the key "a" with the value "b=c".
        line.kind = LineKind::Key;
        line.name = Trim(content.substr(0, eq));
        line.value = Trim(content.substr(eq + 1));
    } else {
        line.kind = LineKind::Other;
    }
    return line;
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key)
{
    // A line such as "=5" is a key with an empty name, which a blank key would otherwise match.
    if (Trim(key).empty()) return std::nullopt;
    const Place place = Locate(text, section, key);
    if (!place.keyFound) return std::nullopt;
    return place.keyLine.value;
}

std::optional<uint16_t> ParseNumber(std::string_view value)
{
    value = Trim(value);
    if (value.empty()) return std::nullopt;
    uint32_t number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<uint32_t>(c - '0');
        // Checking after each digit keeps the sum from overflowing: it is at most 65535 * 10 + 9
        // before the test. "65535" passes and "65536" does not.
        if (number > 0xFFFF) return std::nullopt;
    }
    return static_cast<uint16_t>(number);
}

bool CanWrite(std::string_view section, std::string_view key, std::string_view value)
{
    // A line break inside any part would split the entry into several lines when read back.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    // ReadLine ends the name at the first ']', so "a]b" would read back as "a".
    if (section.find(']') != section.npos) return false;
    if (key.find('=') != key.npos) return false;
    // Such a key line would read back as a header or a comment.
    const std::string_view name = Trim(key);
    return !name.empty() && name.front() != '[' && name.front() != ';';
}

std::optional<std::string> SetValue(std::string_view text, std::string_view section,
                                    std::string_view key, std::string_view value)
{
    if (!CanWrite(section, key, value)) return std::nullopt;

    std::string keyLine;
    keyLine.append(key).append("=").append(value);

    const size_t firstLf = text.find('\n');
    // The first line break sets the style for added lines; text without one gets "\n".
    const std::string_view lineBreak =
        (firstLf != text.npos && firstLf > 0 && text[firstLf - 1] == '\r') ? "\r\n" : "\n";

    const Place place = Locate(text, section, key);
    std::string result;
    result.reserve(text.size() + keyLine.size() + section.size() + 8);

    if (place.keyFound) {
        // The old line is replaced whole, including its spelling of the key and its blanks. Its
        // line break lies past end, so it is carried over with the rest.
        result.append(text.substr(0, place.keyLine.begin));
        result.append(keyLine);
        result.append(text.substr(place.keyLine.end));
    } else if (place.sectionFound) {
        const Line& anchor = place.anchor;
        // next is beyond end only when the anchor has a line break, and the new key can then go
        // straight after it.
        if (anchor.next > anchor.end) {
            result.append(text.substr(0, anchor.next));
            result.append(keyLine).append(lineBreak);
            result.append(text.substr(anchor.next));
        } else {
            // The anchor is the text's last line and has no line break.
            result.append(text).append(lineBreak);
            result.append(keyLine).append(lineBreak);
        }
    } else {
        result.append(text);
        // An unfinished last line is closed first, or the new header would become part of it.
        if (!text.empty() && text.back() != '\n') result.append(lineBreak);
        result.append("[").append(section).append("]").append(lineBreak);
        result.append(keyLine).append(lineBreak);
    }
    return result;
}

}  // namespace ini
