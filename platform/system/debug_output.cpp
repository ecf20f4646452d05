/*
 * Writes text to standard error, adding a newline only when it lacks one.
 */
#include "platform/system/debug_output.h"

#include <cstdio>
#include <cstring>

void OutputDebugString(const char* text)
{
    std::fputs(text, stderr);
    const size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
}
