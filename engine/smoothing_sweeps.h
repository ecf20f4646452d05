// Smoothing passes of a wave table run many in one sweep, in vector lanes.
//
// A pass at entry j reads the pass before at j - 1 and j and itself at j + 1.
// In a sweep pass k runs two entries behind pass k - 1, so at each step no
// pass waits for another's value of the same step: pass k's inputs are its own
// last value (the entry above), pass k - 1's last value (one below) and the
// one before that (the same entry). A step costs the same for any number of
// lanes, so the fewer sweeps the better.
#pragma once

#include <cstdint>

namespace smoothing {

#if defined(__SSE2__)
constexpr int Sse2Passes = 16;
// `passes` (1 to Sse2Passes) passes over entries 1..upper in one sweep.
void Sse2Sweep(int16_t* entry, int upper, int passes);
#endif

#if defined(__x86_64__)
constexpr int Avx2Passes = 32;
bool HasAvx2();
// `passes` (1 to Avx2Passes) passes in one sweep; only where HasAvx2().
void Avx2Sweep(int16_t* entry, int upper, int passes);
#endif

}  // namespace smoothing
