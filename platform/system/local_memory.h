// Local memory blocks: plain zero-filled heap blocks. A limit can be set so
// that tests see what the program does when a block cannot be had.
#pragma once

#include <cstddef>

#include "platform/types.h"

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;

// A block of `bytes` bytes, zero-filled when LMEM_ZEROINIT is given; null when
// it cannot be had.
void* LocalAlloc(UINT flags, size_t bytes);
// Frees a block from LocalAlloc; null is ignored. Returns null.
void* LocalFree(void* block);

namespace local_memory {

// Makes every LocalAlloc after the next `successes` ones fail; a negative count
// (or a fresh layer) lifts the limit.
void FailAfter(int successes);

}  // namespace local_memory
