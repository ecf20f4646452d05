// The layer's string calls. Case rules are ASCII only: a-z and A-Z fold to each
// other; bytes from 0x80 up are left as they are.
#include "platform/windows/user.h"

namespace {
constexpr unsigned char Upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
}  // namespace

int lstrcmpi(const char* a, const char* b)
{
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    for (;; ++a, ++b) {
        const unsigned char x = Upper(static_cast<unsigned char>(*a));
        const unsigned char y = Upper(static_cast<unsigned char>(*b));
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

int lstrlen(const char* text)
{
    if (text == nullptr) return 0;
    int length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

char* AnsiUpper(char* text)
{
    if (text == nullptr) return nullptr;
    for (char* c = text; *c != '\0'; ++c)
        *c = static_cast<char>(Upper(static_cast<unsigned char>(*c)));
    return text;
}
