/*
 * Compares the time since the last shown frame with a wait; a refused frame stays owed until it is
 * shown or nothing differs any more.
 */
#include "platform/pixels/pacing.h"

#include <algorithm>

namespace pixels {

bool Pacer::MayShow(bool coloursOnly, uint64_t now)
{
    const uint64_t wait = coloursOnly ? std::max(interval_, ColoursOnlyMicros) : interval_;
    if (shown_ && now - lastShown_ < wait) {
        // Further refusals while a frame is already owed are not counted again, but they still
        // replace its wait.
        if (!owed_) ++deferred_;
        owed_ = true;
        owedWait_ = wait;
        return false;
    }
    return true;
}

void Pacer::Shown(uint64_t now)
{
    shown_ = true;
    lastShown_ = now;
    owed_ = false;
}

void Pacer::Owe()
{
    if (!shown_) return;  // nothing shown, nothing lost: the first frame shows at once
    owed_ = true;
    owedWait_ = interval_;
}

std::optional<uint64_t> Pacer::OwedAt() const
{
    if (!owed_) return std::nullopt;
    return lastShown_ + owedWait_;
}

bool Pacer::Due(uint64_t now) const { return owed_ && now - lastShown_ >= owedWait_; }

}  // namespace pixels
