/*
 * Hands out malloc blocks under a countdown kept in the layer's record, which FailAfter sets and
 * LocalAlloc spends.
 */
#include "platform/system/local_memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/layer_record.h"

namespace {
// Local memory's part of the layer's record.
int& allowedAllocations = platform::layer.memory.allowedAllocations;
}  // namespace

void* LocalAlloc(UINT flags, size_t bytes)
{
    // After FailAfter(2) the count goes 2, 1, 0 and the third call fails; it stays at 0, since
    // below that means no limit.
    if (allowedAllocations == 0) return nullptr;
    if (allowedAllocations > 0) --allowedAllocations;
    // malloc(0) may return null, which would read as a failure.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr && (flags & LMEM_ZEROINIT) != 0) std::memset(block, 0, bytes);
    return block;
}

void* LocalFree(void* block)
{
    std::free(block);
    return nullptr;
}

namespace local_memory {

void FailAfter(int successes) { allowedAllocations = successes; }

}  // namespace local_memory
