// When a frame may be shown: the one pacing rule of every backend.
//
// At most one frame a display refresh. A frame that differs from the one shown
// last only in its colours (a palette step of a held picture) at most every
// ColoursOnlyMicros: every pixel has to be converted for it, and the flow of
// a palette reads the same at 30 frames a second as at 60, for half the
// work. A frame that is not shown at once is owed: shown as soon as its
// wait is over, with whatever changed meanwhile. Arithmetic on times only.
#pragma once

#include <cstdint>
#include <optional>

namespace pixels {

inline constexpr uint64_t ColoursOnlyMicros = 33333;

class Pacer {
public:
    Pacer() = default;
    explicit Pacer(uint64_t refreshMicros) : interval_(refreshMicros) {}
    void SetRefresh(uint64_t micros) { interval_ = micros; }

    // A frame that differs from the one shown (only in its colours, or not)
    // is there at `now`: whether it may be shown now; when not, it is owed.
    bool MayShow(bool coloursOnly, uint64_t now);
    // It was shown at `now` (the first frame may always be).
    void Shown(uint64_t now);
    // Nothing differs any more from the frame shown: nothing is owed.
    void NothingOwed() { owed_ = false; }
    // What was shown is lost (exposed): a frame is owed at the next refresh
    // (nothing, before any frame was shown).
    void Owe();

    // When the owed frame may be shown, if one is owed.
    std::optional<uint64_t> OwedAt() const;
    bool Due(uint64_t now) const;
    bool AnyShown() const { return shown_; }
    // How often a frame had to wait.
    uint64_t Deferred() const { return deferred_; }

private:
    uint64_t interval_ = 16667;
    bool shown_ = false;
    uint64_t lastShown_ = 0;
    bool owed_ = false;
    uint64_t owedWait_ = 0;
    uint64_t deferred_ = 0;
};

}  // namespace pixels
