// The layer's character set: typed UTF-8 in, titles and glyphs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace {

// The decoded text with '?' for each character the set does not have.
std::string Decoded(const std::string& utf8)
{
    std::string out;
    for (const std::optional<char> c : code_page::FromUtf8(utf8)) out.push_back(c.value_or('?'));
    return out;
}

TEST(CodePage, TypedTextKeepsWhatTheSetHasAndMarksTheRest)
{
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"a", "a"},
        {"Az 9", "Az 9"},
        {"\xC3\xA9", "\xE9"},  // é
        {"\xC3\xBF", "\xFF"},  // ÿ
        {"\xE2\x82\xAC"
         "x",
         "\x80x"},                                 // €
        {"\xE2\x80\x98\xE2\x80\x99", "\x91\x92"},  // ‘’
        {"\xC5\xB8\xC5\xA0", "\x9F\x8A"},          // Ÿ Š
        {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"
         "1",
         "??????1"},                 // пароль1
        {"\xC4\x80", "?"},           // Ā
        {"\xC2\x80\xC2\x9F", "??"},  // C1 controls: not the set's 0x80, 0x9F
        {"\xEF\xBF\xBD", "?"},       // U+FFFD stands for no byte
        {"\xF0\x9F\x98\x80"
         "b",
         "?b"},  // a four-byte emoji
        {"\xC3"
         "a",
         "?a"},             // cut short: the next byte starts afresh
        {"\xE2\x82", "?"},  // cut short by the end
        {"\x80\xBF"
         "c",
         "??c"},                       // stray continuation bytes
        {"\xC1\x81", "??"},            // over-long 'A'
        {"\xE0\x81\x81", "???"},       // over-long 'A', three bytes
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
        {"\xFF", "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decoded(c.utf8), c.expected) << c.utf8;
}

TEST(CodePage, EveryByteGoesOutAndComesBackTheSame)
{
    EXPECT_EQ(code_page::ToUtf8("Orvane Setup"), "Orvane Setup");
    EXPECT_EQ(code_page::ToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    const std::vector<int> unassigned{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const bool assigned = std::count(unassigned.begin(), unassigned.end(), byte) == 0;
        EXPECT_EQ(Decoded(code_page::ToUtf8(one)), assigned ? one : "?") << byte;
        const char32_t character = code_page::ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(code_page::FromUnicode(character).has_value(), assigned) << byte;
    }
}

}  // namespace
