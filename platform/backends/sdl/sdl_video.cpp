// The window and presenting: the frame's screen of system-palette indices
// converted into the window once per change, at most once per refresh.
//
// Which windows: in saver mode the cover (on X11 our own, sdl_x11_cover.h;
// elsewhere SDL's, sdl_cover.cpp); otherwise each of the frame's visible
// top-level windows has a desktop window of its own showing its own picture
// (sdl_desktop.cpp).
// Changing between the two makes the windows again.
//
// The way to the screen is sdl_present.cpp's.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/backends/sdl/sdl_record.h"
#include "platform/backends/sdl/sdl_wayland.h"
#include "platform/backends/sdl/sdl_x11_cover.h"
#include "platform/code_page.h"
#include "platform/system/debug_output.h"

namespace sdl_backend::detail {

namespace {

// The video's part of the backend's record.
Video& video = record.video;

// The shortest time between two frames that differ only in their colours.
constexpr uint64_t ColoursOnlyMicros = 33333;

void Report(const std::string& text) { OutputDebugString(("orvane: " + text).c_str()); }

void SignalReady()
{
    const char* fd = std::getenv("ORVANE_READY_FD");
    if (!fd || !*fd) return;
    char* end = nullptr;
    const long number = std::strtol(fd, &end, 10);
    if (*end != '\0' || number < 0) return;
    constexpr char Line[] = "READY\n";
    [[maybe_unused]] const ssize_t written = write(static_cast<int>(number), Line, sizeof Line - 1);
}

Area Screen() { return Area{0, 0, Get().bounds.w, Get().bounds.h}; }

bool HasCover() { return Get().window || X11CoverOpen(); }

// The cover goes with what was made for it; the counts and the first-frame
// state stay, so READY is still written once.
void DropCover()
{
    State& s = Get();
    CloseX11Cover();
    if (!s.window) return;
    if (HasOutputCovers()) {
        CloseOutputCovers();
    } else {
        ClosePresenter(s.window);
        SDL_DestroyWindow(s.window);
    }
    s.window = nullptr;
}

bool MakeCover()
{
    State& s = Get();
    if (HasCover()) return true;
    if (video.windowFailed || !s.open) return false;
    video.fresh = true;
    if (OpenX11Cover()) return true;
    // Shown once a window manager is told its state. Not FULLSCREEN_DESKTOP: a
    // borderless window at the bounds covers the screen as well, without SDL
    // waiting ~100 ms for a window manager that may not be there to confirm the
    // change; a manager that is there is asked for the fullscreen state before
    // the window is shown.
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                         SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN;
    // A compositor places nothing itself: a fullscreen window on each output.
    s.window = OnWayland() ? OpenOutputCovers("Orvane")
                           : SDL_CreateWindow("Orvane", s.bounds.x, s.bounds.y, s.bounds.w,
                                              s.bounds.h, flags);
    if (!s.window) {
        video.windowFailed = true;
        Report(std::string("cannot create the window: ") + SDL_GetError());
        return false;
    }
    if (!HasOutputCovers()) {
        SDL_ShowWindow(s.window);
        OpenPresenter(s.window);
    }
    // A window made while the cursor is hidden must not show it either.
    SDL_SetCursor(nullptr);
    return true;
}

// The windows the mode calls for; whether any was made, moved or resized.
bool PlaceWindows()
{
    State& s = Get();
    video.interval = static_cast<uint64_t>(1e6 / s.refreshHz);
    if (s.saverMode) {
        const bool had = HasCover();
        DropDesktopWindows();
        return MakeCover() && !had;
    }
    DropCover();
    if (!s.open) return false;
    return PlaceDesktopWindows(video.frame, video.frameNumber);
}

bool ShowCover(FrameChange change)
{
    change.convertAll = change.convertAll || video.fresh;
    change.sendAll = change.sendAll || change.convertAll || video.exposed;
    video.fresh = video.exposed = false;
    if (X11CoverOpen()) return PresentX11Cover(video.frame, change, video.stats);
    if (HasOutputCovers()) return PresentOutputs(video.frame, change, video.stats);
    return PresentFrame(Get().window, Screen(), 1, video.frame, change, video.stats);
}

void Show(uint64_t now)
{
    video.owed = false;
    video.lastPresent = now;
    const bool reshaped = PlaceWindows();
    State& s = Get();
    if (!HasCover() && s.desktop.empty()) return;
    FrameChange change;
    change.convertAll = video.paletteChanged || !video.presented;
    change.sendAll = change.convertAll;
    change.top = video.changedTop;
    change.bottom = video.changedBottom;
    const bool shown =
        HasCover() ? ShowCover(change)
                   : PresentDesktopWindows(video.frame, change.convertAll, video.stats) || reshaped;
    video.changedTop = video.changedBottom = 0;
    video.paletteChanged = false;
    if (!shown) return;
    ++video.stats.presents;
    if (!video.presented) {
        video.presented = true;
        SignalReady();
    }
}

bool WindowsDiffer()
{
    const State& s = Get();
    if (s.saverMode) return !HasCover();
    return HasCover() || DesktopWindowsDiffer(video.frame, video.frameNumber);
}

bool AnyExposed()
{
    if (video.exposed || video.fresh) return true;
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop)
        if (window->exposed || window->fresh) return true;
    return false;
}

void ShowOrOwe()
{
    if (video.frame.pixels == nullptr) return;
    const bool reshaped = WindowsDiffer();
    // A desktop window shows its own picture, which may change off the screen.
    const bool pixelsChanged = video.changedBottom > video.changedTop || DesktopPicturesWaiting();
    const bool exposed = AnyExposed();
    const bool changed =
        pixelsChanged || video.paletteChanged || exposed || !video.presented || reshaped;
    if (!changed) {
        video.owed = false;
        return;
    }
    // When only the colours moved, every pixel still has to be converted; the
    // flow of a palette reads the same at 30 frames a second, for half the work.
    const bool coloursOnly = video.presented && !exposed && !reshaped && !pixelsChanged;
    const uint64_t wait =
        coloursOnly ? std::max(video.interval, ColoursOnlyMicros) : video.interval;
    const uint64_t now = NowMicros();
    if (video.presented && now - video.lastPresent < wait) {
        if (!video.owed) ++video.stats.deferred;
        video.owed = true;
        video.owedWait = wait;
        return;
    }
    Show(now);
}

}  // namespace

SDL_Window* AnyWindow()
{
    const State& s = Get();
    if (s.window) return s.window;
    return s.desktop.empty() ? nullptr : s.desktop.front()->window;
}

bool EnsureWindow()
{
    PlaceWindows();
    return AnyWindow() != nullptr;
}

void Present(const DisplayFrame& frame)
{
    State& s = Get();
    if (!s.open) return;
    video.frame = frame;
    ++video.frameNumber;
    FollowFrameCursor(frame);
    // Frames owed to a later refresh add up their changed rows.
    if (frame.changed.right > frame.changed.left && frame.changed.bottom > frame.changed.top) {
        const bool none = video.changedBottom <= video.changedTop;
        video.changedTop =
            none ? frame.changed.top : std::min<int>(video.changedTop, frame.changed.top);
        video.changedBottom =
            none ? frame.changed.bottom : std::max<int>(video.changedBottom, frame.changed.bottom);
    }
    video.paletteChanged |= frame.paletteChanged;
    NoteDesktopPictures(frame);
    ShowOrOwe();
}

uint64_t FrameNumber() { return video.frameNumber; }

std::optional<uint64_t> OwedPresentAt()
{
    if (!video.owed) return std::nullopt;
    return video.lastPresent + video.owedWait;
}

void PayOwedPresent()
{
    if (video.owed && Get().open && NowMicros() - video.lastPresent >= video.owedWait) ShowOrOwe();
}

void Exposed(Uint32 sdlId)
{
    // Before the first frame there is nothing of ours to show again.
    if (!video.presented) return;
    if (DesktopWindow* window = DesktopWindowOf(sdlId))
        window->exposed = true;
    else
        video.exposed = true;
    video.owed = true;
    video.owedWait = video.interval;
}

void CoverLost()
{
    if (!video.presented) return;
    video.exposed = true;
    video.owed = true;
    video.owedWait = video.interval;
}

bool FramePresented() { return video.presented; }

PresentStats VideoStats()
{
    PresentStats stats = video.stats;
    SDL_Window* window = AnyWindow();
    stats.path = X11CoverOpen()      ? "x11-shm"
                 : !window           ? "none"
                 : HasOutputCovers() ? "wayland-shm"
                                     : PresenterName(window);
    return stats;
}

void CloseVideo()
{
    DropCover();
    DropDesktopWindows();
    ForgetConnection();
    video = Video{};
}

}  // namespace sdl_backend::detail
