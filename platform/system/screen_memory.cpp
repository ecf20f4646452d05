#include "platform/system/screen_memory.h"

#include <cstdint>
#include <cstdlib>

namespace screen_memory {

bool Fits(int width, int height, size_t bytesPerPixel)
{
    if (width <= 0 || height <= 0 || bytesPerPixel == 0) return true;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > SIZE_MAX / bytesPerPixel) return false;
    // Held in a volatile so that the compiler cannot leave out the request.
    void* volatile block = std::malloc(static_cast<size_t>(pixels) * bytesPerPixel);
    if (block == nullptr) return false;
    std::free(block);
    return true;
}

std::string TooLarge(int width, int height)
{
    return "not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) +
           " screen";
}

}  // namespace screen_memory
