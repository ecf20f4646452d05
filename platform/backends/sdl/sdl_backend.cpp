#include "platform/backends/sdl/sdl_backend.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_record.h"
#include "platform/backends/sdl/wayland/wayland_cover.h"
#include "platform/backends/sdl/x11/cover_layout.h"
#include "platform/backends/sdl/x11/x11.h"

namespace sdl_backend {

namespace detail {

Record record;

State& Get() { return record.shared; }

uint64_t NowMicros()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void DisplayGone()
{
    constexpr char Line[] = "orvane: the display went away\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, Line, sizeof Line - 1);
    _exit(2);
}

void Report(const std::string& text) { std::fprintf(stderr, "orvane: %s\n", text.c_str()); }

}  // namespace detail

namespace {

using detail::Get;

void ScreenSize(int16_t* width, int16_t* height)
{
    *width = static_cast<int16_t>(Get().bounds.w);
    *height = static_cast<int16_t>(Get().bounds.h);
}

const BackendOps Ops{
    ScreenSize,
    detail::WaitForInput,
    detail::Present,
    detail::CursorPos,
    detail::SetCursorPos,
    detail::SetSaverMode,
    detail::Bell,
    [] { return Get().monitors; },
    detail::DesktopActiveWindow,
    // A timer whose owner says it has nothing to do before a moment is not
    // woken for until then: a held picture wakes the program only for its
    // palette steps.
    Clock::System,
    true,
};

bool HasDisplayVariable()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// A display a user sees: SDL falls back to drivers that show nothing (an
// off-screen one) when no display server answers, and a program on them
// would run unseen for ever. Those are taken only when SDL_VIDEODRIVER names
// them.
bool ShowsOnScreen(const char* driver)
{
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named && *named) return true;
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// Where the display was looked for, for the one line that says it is not there.
std::string DisplayName()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (display && *display) return std::string(" ") + display;
    if (wayland && *wayland) return std::string(" ") + wayland;
    return "";
}

}  // namespace

const BackendOps* Open(std::string& error, WindowIcon icon)
{
    detail::State& s = Get();
    if (s.open) return &Ops;
    if (!HasDisplayVariable()) {
        error = "no display: DISPLAY is not set";
        return nullptr;
    }
    // A click right after the window takes focus must still end the saver.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A saver that loses focus (a notification, a second screen) stays up.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The close button is a close request for the layer, not the program's end.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // An ordinary window (the setup) lets the display's idle timer run, so an
    // idle launcher driven by it still fires; saver mode holds it off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Every window draws its own frame and caption, so the Wayland driver's
    // decorations through libdecor are not needed; and through them, where
    // libdecor finds no plugin, the first event after a window closed
    // crashed SDL in a callback for the window gone.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "cannot open the display" + DisplayName() + ": " + SDL_GetError();
        return nullptr;
    }
    if (!ShowsOnScreen(SDL_GetCurrentVideoDriver())) {
        error = "cannot open the display" + DisplayName() + ": no display server answers there";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Any X error (another client's message naming a window that is gone, a
    // resource of ours freed by another) is survived; the display's loss ends
    // the run as DisplayGone says.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) detail::InstallErrorHandlers();
    // The window surface without GL: under a software GL the GL framebuffer
    // costs close to a whole core at 1080p; shared-memory images cost little.
    // SDL's Wayland driver has no surface without GL: there the cover
    // presents itself (wayland/wayland_cover.cpp) and an ordinary window keeps
    // SDL's own way.
    if (!detail::OnWayland()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int count = SDL_GetNumVideoDisplays();
    int hz = 0;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(i, &mode) == 0) hz = std::max(hz, mode.refresh_rate);
    }
    const detail::RootMonitors found = detail::ReadRootMonitors();
    const SDL_Rect box = detail::BoundsOf(found);
    if (box.w <= 0 || box.h <= 0) {
        error = "the display reports no monitor";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (box.w > 32767 || box.h > 32767) {
        error =
            "the screen is too large (" + std::to_string(box.w) + "x" + std::to_string(box.h) + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    s.bounds = box;
    s.displayCount = count;
    s.monitors = LayerMonitors(found.areas, found.primary, Origin{box.x, box.y}, box.w, box.h);
    s.refreshHz = hz > 0 ? hz : 60.0;
    s.icon = std::move(icon);
    s.scaleSources = detail::ReadScaleSources();
    s.open = true;
    return &Ops;
}

void Close()
{
    detail::State& s = Get();
    if (!s.open) return;
    detail::SetSaverMode(false);
    detail::CloseVideo();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    s = detail::State{};
}

bool FirstFramePresented() { return detail::FramePresented(); }

PresentStats Stats() { return detail::VideoStats(); }

}  // namespace sdl_backend
