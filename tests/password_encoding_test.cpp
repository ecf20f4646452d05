// The stored form of the password: what the encoding keeps and changes.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "password/password_encoding.h"

namespace {

std::string Encode(std::string text)
{
    text.resize(PasswordCapacity, '\0');
    EncodePassword(text.data());
    return std::string(text.c_str());
}

TEST(PasswordEncoding, AllowedCharacters)
{
    for (int c = 0; c < 256; ++c) {
        const bool expected = (c >= 0x21 && c <= 0x7E && c != '=' && c != '[' && c != ']') || c == 0x91 ||
                              c == 0x92 || c >= 0xA0;
        ASSERT_EQ(IsAllowedPasswordCharacter(static_cast<uint8_t>(c)), expected) << c;
    }
}

TEST(PasswordEncoding, CombineChangesOnlyIntoAllowedCharacters)
{
    char ch = 'A';
    EXPECT_EQ(CombineIfAllowed(ch, 0x100 + 3), TRUE) << "only the low 8 bits count";
    EXPECT_EQ(ch, 'A' ^ 3);
    ch = 'A';
    EXPECT_EQ(CombineIfAllowed(ch, 'A' ^ '='), FALSE);
    EXPECT_EQ(ch, 'A');
    EXPECT_EQ(CombineIfAllowed(ch, 'A'), FALSE) << "never zero";
}

TEST(PasswordEncoding, EmptyStaysEmptyAndOneCharacterGetsOnePass)
{
    EXPECT_EQ(Encode(""), "");
    char one[2] = "Q";
    char expected = 'Q';
    CombineIfAllowed(expected, 1);
    CombineIfAllowed(expected, PassStartConstant);
    EncodePassword(one);
    EXPECT_EQ(one[0], expected);
    EXPECT_EQ(one[1], '\0');
}

TEST(PasswordEncoding, PropertiesOverManyTexts)
{
    const std::string alphabet = "abcXYZ019 !~=[]\x91\xe9";
    std::set<std::string> seen;
    for (size_t length = 1; length <= 20; ++length) {
        for (size_t start = 0; start < alphabet.size(); ++start) {
            std::string typed;
            for (size_t i = 0; i < length; ++i) typed += alphabet[(start + i * 7) % alphabet.size()];
            const std::string stored = Encode(typed);
            ASSERT_EQ(stored.size(), typed.size()) << "length kept, no zero byte";
            std::string upper = typed;
            for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            for (size_t i = 0; i < stored.size(); ++i) {
                const uint8_t c = static_cast<uint8_t>(stored[i]);
                ASSERT_TRUE(IsAllowedPasswordCharacter(c) || stored[i] == upper[i])
                    << "a changed character is an allowed one";
            }
            std::string mixed = typed;
            for (size_t i = 0; i < mixed.size(); i += 2) {
                if (mixed[i] >= 'a' && mixed[i] <= 'z') mixed[i] = static_cast<char>(mixed[i] - 32);
            }
            ASSERT_EQ(Encode(mixed), stored) << "letter case does not matter";
            seen.insert(stored);
        }
    }
}

}  // namespace
