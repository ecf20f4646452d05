// orvane: the program on the real display. Its command line is its arguments
// joined by single blanks, exactly as given.
#include <cstdio>
#include <string>

#include "entry/entry.h"
#include "entry/instance_lock.h"
#include "entry/program_state.h"
#include "platform/backend_registry.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/driver/headless_driver.h"
#include "platform/windows/user.h"
#include "resources/program_icon.h"

namespace {

// The program's icon on its desktop windows: large enough for a window
// switcher, which scales it down for a task bar.
constexpr int WindowIconSize = 64;

const BackendOps* OpenDisplay(std::string& error)
{
    return sdl_backend::Open(error, {WindowIconSize, WindowIconSize,
                                     resources::IconRgb(resources::DrawIcon(WindowIconSize))});
}

}  // namespace

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }

    // The real display unless ORVANE_BACKEND names another.
    static const backend::Entry backends[] = {
        {"sdl", OpenDisplay, sdl_backend::Close},
        {"headless", headless::OpenForRun, nullptr},
    };
    std::string error;
    const backend::Started started = backend::Start(backends, error);
    if (started.ops == nullptr) {
        std::fprintf(stderr, "orvane: %s\n", error.c_str());
        return 2;
    }
    int16_t width = 0, height = 0;
    started.ops->screenSize(&width, &height);
    OpenProgram(*started.ops, platform::Screen{width, height});

    // One saver per user and display; the setup runs beside anything.
    const HINSTANCE previousInstance = IsSaverRun(commandLine.c_str()) ? ClaimInstanceLock() : 0;
    const int exitCode = WinMain(1, previousInstance, commandLine.c_str(), SW_SHOWNORMAL);
    backend::Stop(started);
    return exitCode;
}
