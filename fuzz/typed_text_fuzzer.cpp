// Feeds arbitrary bytes to the decoding of typed text (UTF-8 to the layer's
// ANSI set) and checks it against the C library's own UTF-8 decoder and
// against properties that hold for any input:
// - every byte it gives is one the set has, and comes back from its UTF-8;
// - ASCII bytes come through as themselves, in order, and nothing else gives
//   one (no over-long form, no ASCII byte swallowed by a broken sequence);
// - input that is valid UTF-8 gives one entry per character, as the C
//   library decodes it;
// - after any input, decoding starts afresh at the next character: the input
//   followed by valid text decodes as the two apart;
// - the input taken as ANSI text goes out as UTF-8 and comes back the same.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/code_page.h"

namespace {

using Decoded = std::vector<std::optional<char>>;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The characters of valid UTF-8 as the C library decodes them; nothing when
// the text is not valid UTF-8. The library takes values beyond U+10FFFF, where
// Unicode ends; those are left to the other checks.
std::optional<std::vector<char32_t>> LibraryDecode(std::string_view text)
{
    std::vector<char32_t> characters;
    std::mbstate_t state{};
    for (size_t at = 0; at < text.size();) {
        wchar_t character = 0;
        const size_t taken = std::mbrtowc(&character, text.data() + at, text.size() - at, &state);
        const bool invalid = taken == static_cast<size_t>(-1),
                   incomplete = taken == static_cast<size_t>(-2);
        if (invalid || incomplete) return std::nullopt;
        const size_t length = taken == 0 ? 1 : taken;  // a zero byte
        if (static_cast<char32_t>(character) > 0x10FFFF) return std::nullopt;
        characters.push_back(static_cast<char32_t>(character));
        at += length;
    }
    return characters;
}

void CheckBytesAndAscii(std::string_view input, const Decoded& decoded)
{
    CHECK(decoded.size() <= input.size());
    std::string asciiIn, asciiOut;
    for (char c : input) {
        if (Byte(c) < 0x80) asciiIn.push_back(c);
    }
    for (const std::optional<char>& c : decoded) {
        if (!c) continue;
        CHECK(code_page::FromUnicode(code_page::ToUnicode(Byte(*c))) == Byte(*c));
        CHECK(code_page::FromUtf8(code_page::ToUtf8(std::string_view(&*c, 1))) == Decoded{*c});
        if (Byte(*c) < 0x80) asciiOut.push_back(*c);
    }
    CHECK(asciiIn == asciiOut);
}

void CheckAgainstLibrary(std::string_view input, const Decoded& decoded)
{
    const std::optional<std::vector<char32_t>> characters = LibraryDecode(input);
    if (!characters) return;
    CHECK(characters->size() == decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
        const std::optional<unsigned char> byte = code_page::FromUnicode((*characters)[i]);
        CHECK(byte.has_value() == decoded[i].has_value());
        if (byte) CHECK(*byte == Byte(*decoded[i]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CHECK(std::setlocale(LC_ALL, "C.UTF-8") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Decoded decoded = code_page::FromUtf8(input);
    CheckBytesAndAscii(input, decoded);
    CheckAgainstLibrary(input, decoded);

    // The input as ANSI text: out as UTF-8 and back in.
    const std::string utf8 = code_page::ToUtf8(input);
    const Decoded back = code_page::FromUtf8(utf8);
    CHECK(back.size() == input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        const bool assigned = code_page::ToUnicode(Byte(input[i])) != 0xFFFD;
        CHECK(back[i] == (assigned ? std::optional<char>(input[i]) : std::nullopt));
    }

    // Whatever came before, valid text after it decodes as on its own.
    Decoded joined = code_page::FromUtf8(std::string(input) + utf8);
    Decoded apart = decoded;
    apart.insert(apart.end(), back.begin(), back.end());
    CHECK(joined == apart);
    return 0;
}
