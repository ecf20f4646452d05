/*
 * Draws a throttled progress line on standard error and estimates the time left from the share
 * done so far. Show does nothing until the initial wait has passed, then overwrites the same
 * terminal line, and drawn_ records whether there is a line for Clear to erase. The destructor
 * clears too, so leaving early by a return or an exception removes the bar. ProgressMoments
 * supplies evenly spread points at which a caller can report.
 */
#include "tools/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr auto RedrawEvery = std::chrono::milliseconds(100);

// ORVANE_PROGRESS_AFTER (milliseconds) moves the one second the bar waits for,
// so that the tests can see it on a fast render.
std::chrono::milliseconds WaitBeforeDrawing()
{
    const char* text = std::getenv("ORVANE_PROGRESS_AFTER");
    if (text == nullptr || *text == '\0') return std::chrono::milliseconds(1000);
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Trailing text or more than an hour falls back to one second; 0 is accepted and lets the
    // first Show draw at once.
    if (*end != '\0' || value > 3600000) return std::chrono::milliseconds(1000);
    return std::chrono::milliseconds(value);
}

int TerminalColumns()
{
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

std::string Duration(double seconds)
{
    // Rounded before it is split, so 59.6 seconds reads 1:00 and not 0:60.
    const long total = std::lround(seconds);
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    }
    return text;
}

}  // namespace

ProgressBar::ProgressBar()
    : enabled_(isatty(STDERR_FILENO) == 1),
      begin_(Clock::now()),
      lastDraw_(begin_),
      after_(WaitBeforeDrawing())
{
}

ProgressBar::~ProgressBar() { Clear(); }

void ProgressBar::Show(double share)
{
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // The redraw limit applies only while a bar is on screen, so the first draw after the wait or
    // after Clear is not held back.
    if (now - begin_ < after_ || (drawn_ && now - lastDraw_ < RedrawEvery)) return;
    lastDraw_ = now;
    share = std::clamp(share, 0.0, 1.0);
    const double elapsed = std::chrono::duration<double>(now - begin_).count();
    // Assumes the rest goes at the average pace so far: a quarter done after 5 seconds leaves 5 *
    // 0.75 / 0.25 = 15. A share of 0 would divide by zero, hence the dashes.
    const std::string left =
        share > 0 ? Duration(elapsed * (1 - share) / share) + " left" : std::string("--:-- left");
    char figures[48];
    std::snprintf(figures, sizeof figures, " %3d%% %s", static_cast<int>(share * 100),
                  left.c_str());
    // The line stays one column short of the terminal's width so that it never wraps.
    const int width = std::clamp(
        TerminalColumns() - 1 - static_cast<int>(std::string(figures).size()) - 2, 0, 50);
    const int filled = static_cast<int>(share * width);
    std::string line =
        "\r[" + std::string(filled, '#') + std::string(width - filled, '.') + "]" + figures;
    // Erases what a longer previous line left to the right, since the carriage return only moves
    // the cursor.
    line += "\033[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::Clear()
{
    if (!drawn_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

double ProgressBar::Seconds() const
{
    return std::chrono::duration<double>(Clock::now() - begin_).count();
}

std::vector<uint64_t> ProgressMoments(uint64_t last)
{
    constexpr uint64_t Steps = 100;
    std::vector<uint64_t> moments;
    // Quotient and remainder are scaled apart so that last * k cannot overflow: for 250 and k =
    // 99, 2 * 99 + 50 * 99 / 100 = 247. The values never decrease, so equal ones from a small
    // `last` are neighbours and unique removes them.
    for (uint64_t k = 1; k < Steps; ++k)
        moments.push_back(last / Steps * k + last % Steps * k / Steps);
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    return moments;
}
