// A one-line progress bar on standard error for a render that takes a while:
// drawn only when standard error is a terminal and the render has run for a
// second, rewritten in place at most ten times a second, cleared at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

class ProgressBar {
public:
    // Draws nothing unless standard error is a terminal.
    ProgressBar();
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Whether the bar can appear; a render with nothing to report saves its work.
    bool Enabled() const { return enabled_; }
    // `share` of the work is done, 0 to 1.
    void Show(double share);
    // Removes the bar from the terminal.
    void Clear();
    // Seconds since the bar was made.
    double Seconds() const;

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    bool drawn_ = false;
    Clock::time_point begin_;
    Clock::time_point lastDraw_;
    Clock::duration after_;
};

// About a hundred moments spread over 0..last, to report progress between
// moments that are far apart.
std::vector<uint64_t> ProgressMoments(uint64_t last);
