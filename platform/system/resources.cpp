/*
 * Looks a string up by linear scan, so the first entry with a matching id wins.
 */
#include "platform/system/resources.h"

#include <algorithm>
#include <cstring>

int LoadString(HINSTANCE, UINT id, char* buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0) return 0;
    for (const StringResource& entry : resources::StringTable()) {
        if (entry.id != id) continue;
        // One byte stays reserved for the terminator: capacity 4 cuts "hello" to "hel".
        const size_t length = std::min(std::strlen(entry.text), static_cast<size_t>(capacity - 1));
        std::memcpy(buffer, entry.text, length);
        buffer[length] = '\0';
        return static_cast<int>(length);
    }
    buffer[0] = '\0';
    return 0;
}
