/*
 * Maps bytes to Unicode characters and back through one 32-entry table; bytes outside it are their
 * own character number. ToUtf8 sends each byte through ToUnicode and encodes the result. FromUtf8
 * lets LeadOf give the sequence's length and the second byte's range, gathers the bits and hands
 * the character to FromUnicode. Both directions read the same table, so a byte that has a
 * character comes back unchanged.
 */
#include "platform/code_page.h"

#include <array>

namespace code_page {

namespace {

constexpr char32_t Unassigned = 0xFFFD;

// 0x80..0x9F; every other byte is the Unicode character of the same number.
constexpr std::array<char32_t, 32> High{
    0x20AC,     Unassigned, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, Unassigned, 0x017D, Unassigned,
    Unassigned, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, Unassigned, 0x017E, 0x0178,
};

// The bytes a continuation of a sequence may take after its lead, which rule
// out over-long forms, surrogates and values beyond U+10FFFF at the second
// byte; later continuation bytes take 0x80..0xBF.
struct Lead {
    int length;  // 0: no character starts with this byte
    unsigned char secondLow;
    unsigned char secondHigh;
};

constexpr Lead LeadOf(unsigned char b)
{
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    // Has to come before the next test, whose range includes 0xED: 0xED 0xA0 would begin U+D800, a
    // surrogate.
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    // Left over are 0x80..0xC1 and 0xF5..0xFF; 0xC0 and 0xC1 could only begin over-long forms.
    return {0, 0, 0};
}

}  // namespace

char32_t ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) return High[byte - 0x80];
    return byte;
}

std::optional<unsigned char> FromUnicode(char32_t character)
{
    // U+0080..U+009F are left out: byte 0x80 is U+20AC here, so U+0080 has no byte.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<unsigned char>(character);
    }
    for (size_t i = 0; i < High.size(); ++i) {
        // Without the second test U+FFFD would match the first hole and come back as 0x81.
        if (High[i] == character && character != Unassigned) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char32_t u = ToUnicode(static_cast<unsigned char>(c));
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            // Three bytes are enough, as no table entry exceeds 0xFFFD: U+20AC gives 0xE2 0x82
            // 0xAC.
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

std::vector<std::optional<char>> FromUtf8(std::string_view utf8)
{
    std::vector<std::optional<char>> out;
    const auto byte = [&utf8](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (size_t i = 0; i < utf8.size();) {
        const Lead lead = LeadOf(byte(i));
        if (lead.length == 0) {
            out.emplace_back();
            ++i;
            continue;
        }
        // The mask keeps the lead's own bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        char32_t code = lead.length == 1 ? byte(i) : byte(i) & (0x7F >> lead.length);
        size_t taken = 1;
        for (; taken < static_cast<size_t>(lead.length) && i + taken < utf8.size(); ++taken) {
            const unsigned char next = byte(i + taken);
            const bool fits = taken == 1 ? next >= lead.secondLow && next <= lead.secondHigh
                                         : next >= 0x80 && next <= 0xBF;
            if (!fits) break;
            code = (code << 6) | (next & 0x3F);
        }
        // Cut short, or a character the set does not have: refused.
        const std::optional<unsigned char> b =
            taken < static_cast<size_t>(lead.length) ? std::nullopt : FromUnicode(code);
        if (b) {
            out.emplace_back(static_cast<char>(*b));
        } else {
            out.emplace_back();
        }
        // Steps over only the bytes that fitted: 0xE2 0x82 0x41 gives one empty entry, then 'A'.
        i += taken;
    }
    return out;
}

}  // namespace code_page
