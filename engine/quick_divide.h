// Division by a divisor fixed for many divisions, as a multiplication.
//
// With magic = floor(2^32 / d) + 1, (v * magic) >> 32 equals v / d for every
// v with v * d < 2^32: the product overshoots v / d by less than v / 2^32,
// which stays below the 1 / d that separates v / d from the next integer. The
// engine's divisions stay well inside that bound (profile sums below 2^20 by
// at most 31, values below 2^15 by at most 14048, indices below 2^16 by at
// most 32766), so the quotients are exactly those of plain division.
#pragma once

#include <cstdint>

class QuickDivisor {
public:
    QuickDivisor() = default;
    explicit QuickDivisor(uint32_t divisor)
        : divisor_(divisor), magic_(divisor == 0 ? 0 : (uint64_t{1} << 32) / divisor + 1)
    {
    }

    uint32_t Divisor() const { return divisor_; }
    uint32_t Quotient(uint32_t value) const
    {
        return static_cast<uint32_t>((value * magic_) >> 32);
    }
    uint32_t Remainder(uint32_t value) const { return value - Quotient(value) * divisor_; }

private:
    uint32_t divisor_ = 0;
    uint64_t magic_ = 0;
};
