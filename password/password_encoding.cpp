/*
 * Upper-cases the text and mixes it by XOR in a forward and then a backward pass, using the
 * length, the position and the neighbour just written. A step whose result is not allowed is
 * skipped, so the order of the steps is part of the encoding.
 */
#include "password/password_encoding.h"

#include "platform/windows/user.h"

bool IsAllowedPasswordCharacter(uint8_t c)
{
    if (c <= 0x20) return false;
    if (c <= 0x7E) return c != '=' && c != '[' && c != ']';
    if (c == 0x91 || c == 0x92) return true;  // the single quotation marks of the ANSI set
    return c >= 0xA0;
}

BOOL CombineIfAllowed(char& ch, int value)
{
    const uint8_t combined = static_cast<uint8_t>(static_cast<uint8_t>(ch) ^ (value & 0xFF));
    if (!IsAllowedPasswordCharacter(combined)) return FALSE;
    ch = static_cast<char>(combined);
    return TRUE;
}

void ChainEncode(char* s)
{
    const int n = lstrlen(s);
    // An empty text gets no pass and a single character gets one.
    const int passes = n < 2 ? n : 2;
    for (int pass = 1; pass <= passes; ++pass) {
        const bool forward = pass == 1;
        const int first = forward ? 0 : n - 1;
        for (int step = 0; step < n; ++step) {
            const int i = forward ? step : n - 1 - step;
            char ch = s[i];
            // For "A", n is 1: 0x41 XOR 1 gives 0x40, which is allowed; XOR 0x4F would then give
            // 0x0F, which is not, so "@" remains.
            CombineIfAllowed(ch, n);
            if (i == first) {
                CombineIfAllowed(ch, PassStartConstant);
            } else {
                // Chained to the neighbour this pass has just written.
                CombineIfAllowed(ch, i);
                CombineIfAllowed(ch, static_cast<uint8_t>(s[forward ? i - 1 : i + 1]));
            }
            s[i] = ch;
        }
    }
}

void EncodePassword(char* text)
{
    AnsiUpper(text);
    ChainEncode(text);
}
