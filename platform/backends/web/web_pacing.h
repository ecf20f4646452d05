// When the page sends a frame to the canvas: at most one frame per display
// refresh when pixels changed, and frames that differ only in their colours
// at most ColoursOnlyMicros apart (the flow of a palette reads the same at 30
// frames a second, for half the work). One decision on plain data, so that
// any backend's rule can take its place.
#pragma once

#include <cstdint>
#include <optional>

namespace web_backend {

// The shortest time between two frames that differ only in their colours.
constexpr uint64_t ColoursOnlyMicros = 33333;

// What changed since the last frame sent.
struct Changes {
    bool pixels = false;   // some rows' indices
    bool colours = false;  // some palette entry
};

// The answer: nothing to send, send now, or send at `at` (microseconds of the
// same clock as `now`) unless more changes come first.
struct Pace {
    enum class Kind { Nothing, Now, OweUntil } kind = Kind::Nothing;
    uint64_t at = 0;
};

// `lastSent`: when the last frame was sent; none before the first, which is
// sent at once. `refreshMicros`: the display's refresh period.
Pace Decide(Changes changes, std::optional<uint64_t> lastSent, uint64_t now,
            uint64_t refreshMicros);

}  // namespace web_backend
