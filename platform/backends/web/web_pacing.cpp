/*
 * Weighs the time since the last send against a gap chosen by what changed, keeping no state.
 */
#include "platform/backends/web/web_pacing.h"

#include <algorithm>

namespace web_backend {

Pace Decide(Changes changes, std::optional<uint64_t> lastSent, uint64_t now, uint64_t refreshMicros)
{
    if (!lastSent) return Pace{Pace::Kind::Now};
    if (!changes.pixels && !changes.colours) return Pace{};
    // With a refresh of 16667, colours alone changing 20000 after a send are owed at 33333.
    const uint64_t gap =
        changes.pixels ? refreshMicros : std::max(refreshMicros, ColoursOnlyMicros);
    if (now - *lastSent >= gap) return Pace{Pace::Kind::Now};
    return Pace{Pace::Kind::OweUntil, *lastSent + gap};
}

}  // namespace web_backend
