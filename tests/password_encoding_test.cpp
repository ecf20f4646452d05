// The stored form of the password: what the encoding keeps and changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "engine/settings.h"
#include "password/password_encoding.h"
#include "password/password_store.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"
#include "test_support.h"

namespace {

// Encodes a copy of the text in place: taking it by value leaves the caller's string as typed.
std::string Encode(std::string text)
{
    // The zero padding gives the encoder a full-capacity buffer and ends the text.
    text.resize(PasswordCapacity, '\0');
    EncodePassword(text.data());
    // Going through c_str() cuts the padding off at the first zero, so a zero byte produced inside
    // the text would show up as a shorter result.
    return std::string(text.c_str());
}

TEST(PasswordEncoding, AllowedCharacters)
{
    // An int counter, since a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int c = 0; c < 256; ++c) {
        // Space, control characters and zero fall outside the first range. '=', '[' and ']' are
        // taken out of it, being syntax in an ini file such as the one that holds the stored form.
        const bool expected = (c >= 0x21 && c <= 0x7E && c != '=' && c != '[' && c != ']') ||
                              c == 0x91 || c == 0x92 || c >= 0xA0;
        ASSERT_EQ(IsAllowedPasswordCharacter(static_cast<uint8_t>(c)), expected) << c;
    }
}

TEST(PasswordEncoding, CombineChangesOnlyIntoAllowedCharacters)
{
    char ch = 'A';
    EXPECT_EQ(CombineIfAllowed(ch, 0x100 + 3), TRUE) << "only the low 8 bits count";
    EXPECT_EQ(ch, 'A' ^ 3);
    ch = 'A';
    // 'A' ^ '=' is 0x41 ^ 0x3D = 0x7C, and combining that with 'A' gives '=' again: a refused
    // result must leave the character untouched.
    EXPECT_EQ(CombineIfAllowed(ch, 'A' ^ '='), FALSE);
    EXPECT_EQ(ch, 'A');
    EXPECT_EQ(CombineIfAllowed(ch, 'A'), FALSE) << "never zero";
}

TEST(PasswordEncoding, EmptyStaysEmptyAndOneCharacterGetsOnePass)
{
    EXPECT_EQ(Encode(""), "");
    char one[2] = "Q";
    char expected = 'Q';
    // The order counts, as each step may be refused depending on what the one before left. Here
    // 'Q' (0x51) first becomes 'P' (0x50).
    CombineIfAllowed(expected, 1);
    CombineIfAllowed(expected, PassStartConstant);
    EncodePassword(one);
    EXPECT_EQ(one[0], expected);
    EXPECT_EQ(one[1], '\0');
}

TEST(PasswordEncoding, PropertiesOverManyTexts)
{
    // Seventeen characters, so the step of 7 below visits each one before any repeats.
    const std::string alphabet = "abcXYZ019 !~=[]\x91\xe9";
    std::set<std::string> seen;
    for (size_t length = 1; length <= 20; ++length) {
        for (size_t start = 0; start < alphabet.size(); ++start) {
            std::string typed;
            for (size_t i = 0; i < length; ++i)
                typed += alphabet[(start + i * 7) % alphabet.size()];
            const std::string stored = Encode(typed);
            ASSERT_EQ(stored.size(), typed.size()) << "length kept, no zero byte";
            std::string upper = typed;
            for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            for (size_t i = 0; i < stored.size(); ++i) {
                const uint8_t c = static_cast<uint8_t>(stored[i]);
                // Typed characters such as space or '=' are not allowed ones, yet may stay where
                // every combination was refused. Hence the second half of the condition.
                ASSERT_TRUE(IsAllowedPasswordCharacter(c) || stored[i] == upper[i])
                    << "a changed character is an allowed one";
            }
            std::string mixed = typed;
            // Upper-cases every other position only, so "abc" becomes "AbC".
            for (size_t i = 0; i < mixed.size(); i += 2) {
                if (mixed[i] >= 'a' && mixed[i] <= 'z') mixed[i] = static_cast<char>(mixed[i] - 32);
            }
            ASSERT_EQ(Encode(mixed), stored) << "letter case does not matter";
            seen.insert(stored);
        }
    }
}

// Known passwords and the values stored for them. Files written by earlier
// versions and other programs hold these values: none may ever change. Texts
// are in the ANSI set (0x80 the euro sign, 0x91 and 0x92 the curly single
// quotation marks, 0xE9 e acute, 0xFF y diaeresis).
struct Pinned {
    const char* typed;
    const char* stored;
};
// Order matters: the file test below relies on a49 being last. For "a", 'A' (0x41) ^ 1 gives '@'
// (0x40); for "Z", 0x5A ^ 1 would be '[', which is refused.
constexpr Pinned PinnedPasswords[] = {
    {"a", "@"},
    {"Z", "Z"},
    {"secret", "SECREQ"},
    {"Secret7", R"(>m(k9|()"},
    {"password", "PAYXSORC"},
    {"12345678", ":DH6v}1G"},
    {"orvane", "ORVAN@"},
    {"hello world", "HELLOY94Oji"},
    {"[=]", "Xew"},
    {"~!@#$%^&*()", "\\mG,ml+uy!Y"},
    {"abcdefghijklmnopqrst", "ABCDEFGOUJKLMNUPQRSG"},
    {"aaaaaaaaaaaaaaaaaaaa", "AAAAAAAAIAAAAAOAAAAR"},
    {"caf\xE9\x80", "CAF\xCC\x64"},
    {"\x91q\x92", "\xDE\x51\xC1"},
    {"\xFF", "\xB1"},
    // The stored form is weak: these two unlock each other.
    {"av9", "x9o"},
    {"a49", "x9O"},
};

TEST(PasswordEncoding, KnownPasswordsKeepTheirStoredForms)
{
    for (const Pinned& pin : PinnedPasswords) EXPECT_EQ(Encode(pin.typed), pin.stored) << pin.typed;
}

// The same values as they land in control.ini and are checked from there.
TEST(PasswordEncoding, KnownPasswordsAreStoredAsPinnedAndCheckedFromTheFile)
{
    test_support::ScratchFolder folder;
    setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
    profile::Bind(profile::Binding::ConfigFolder);
    ModuleInstance = 1;
    LoadSaverSettings();
    for (const Pinned& pin : PinnedPasswords) {
        ASSERT_TRUE(StorePassword(pin.typed)) << pin.typed;
        const std::string file = test_support::ReadFile(folder.File("control.ini"));
        // The line breaks on both sides pin the whole line, so a longer value that merely starts
        // with the expected one does not pass.
        EXPECT_NE(file.find(std::string("\nPassword=") + pin.stored + "\n"), std::string::npos)
            << pin.typed << " in " << file;
        EXPECT_TRUE(MatchesStoredPassword(pin.typed)) << pin.typed;
    }
    // The file holds x9O while av9 encodes to x9o, so this match depends on the check ignoring
    // letter case in the stored form too.
    EXPECT_TRUE(MatchesStoredPassword("AV9")) << "a49 is stored last, and its twin unlocks";
    // The environment is shared by the whole process, so later tests would otherwise inherit this
    // folder.
    unsetenv("ORVANE_CONFIG_DIR");
}

}  // namespace
