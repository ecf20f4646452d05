// Resources: the data compiled into the program (string table, and later the
// dialog templates and icons), reached by number as the platform does.
//
// The program's resources/ folder defines the tables declared here; this
// layer only looks them up.
#pragma once

#include <span>

#include "platform/types.h"

struct StringResource {
    UINT id;
    const char* text;
};

namespace resources {
// The program's string table, defined in resources/.
std::span<const StringResource> StringTable();
}  // namespace resources

// Copies string `id` into the buffer: at most capacity - 1 characters and a
// terminating zero. Returns the number of characters copied, 0 when there is
// no such string (the buffer then holds the empty text).
int LoadString(HINSTANCE instance, UINT id, char* buffer, int capacity);
