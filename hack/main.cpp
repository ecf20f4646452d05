// orvane-hack: the picture as a screen hack of the X11 screen-saver daemon.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "hack/hack_options.h"
#include "hack/hack_run.h"
#include "platform/backends/xwindow/xwindow_backend.h"

#ifndef ORVANE_VERSION
// Has to be a string literal, because --version joins it to the program's name at compile time.
#define ORVANE_VERSION "unknown"
#endif

namespace {

volatile sig_atomic_t endSignal = 0;

// The run ends at its next wait, lets go of its X resources and shared memory,
// and the process then ends by the signal, as the daemon expects of a hack it
// stops.
void OnEndSignal(int signal)
{
    endSignal = signal;
    xwindow_backend::Interrupt();
}

}  // namespace

int main(int argc, char** argv)
{
    HackOptions options;
    std::string error;
    if (!ParseHackOptions(argc - 1, argv + 1, options, error)) {
        std::fprintf(stderr, "orvane-hack: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(HackUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("orvane-hack " ORVANE_VERSION);
        return 0;
    }
    const std::optional<unsigned long> window =
        ChooseWindow(options, std::getenv("XSCREENSAVER_WINDOW"), error);
    if (!window) {
        std::fprintf(stderr, "orvane-hack: %s\n", error.c_str());
        return 2;
    }
    struct sigaction ending {};
    ending.sa_handler = OnEndSignal;
    ending.sa_flags = SA_RESTART;
    sigemptyset(&ending.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &ending, nullptr);
    const int status = RunHack(options, *window);
    if (endSignal != 0) {
        std::signal(endSignal, SIG_DFL);
        std::raise(endSignal);
    }
    return status;
}
