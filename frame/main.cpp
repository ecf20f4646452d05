// orvane: the program on the real display. Its command line is its arguments
// joined by single blanks, exactly as given.
#include <cstdio>
#include <string>

#include "frame/entry.h"
#include "frame/instance_lock.h"
#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/drawing/display.h"
#include "platform/system/tick_count.h"
#include "platform/windows/user.h"

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }

    std::string error;
    const BackendOps* ops = sdl_backend::Open(error);
    if (ops == nullptr) {
        std::fprintf(stderr, "orvane: %s\n", error.c_str());
        return 2;
    }
    backend::Use(ops);
    tick_count::UseRealClock();
    int16_t width = 0, height = 0;
    ops->screenSize(&width, &height);
    display::Open(width, height, display::DeviceKind::Palette);

    // One saver per user and display; the setup runs beside anything.
    const HINSTANCE previousInstance = IsSaverRun(commandLine.c_str()) ? ClaimInstanceLock() : 0;
    const int exitCode = WinMain(1, previousInstance, commandLine.c_str(), SW_SHOWNORMAL);
    sdl_backend::Close();
    return exitCode;
}
