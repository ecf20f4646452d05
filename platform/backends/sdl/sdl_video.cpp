// The window and presenting: the frame's screen of system-palette indices
// converted into the window once per change, at most once per refresh.
//
// Which windows: in saver mode the cover (on X11 our own, x11/x11_cover.h;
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
#include "platform/backends/sdl/wayland/wayland_cover.h"
#include "platform/backends/sdl/x11/x11_cover.h"
#include "platform/code_page.h"
#include "platform/pixels/pacing.h"

namespace sdl_backend::detail {

namespace {

VideoState& V() { return Get().video; }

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
        s.coverPresenter.reset();
        SDL_DestroyWindow(s.window);
    }
    s.window = nullptr;
}

bool MakeCover()
{
    State& s = Get();
    if (HasCover()) return true;
    if (V().windowFailed || !s.open) return false;
    V().fresh = true;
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
        V().windowFailed = true;
        Report(std::string("cannot create the window: ") + SDL_GetError());
        return false;
    }
    if (!HasOutputCovers()) {
        SDL_ShowWindow(s.window);
        s.coverPresenter = OpenPresenter(s.window, true);
    }
    // A window made while the cursor is hidden must not show it either.
    SDL_SetCursor(nullptr);
    return true;
}

// The windows the mode calls for; whether any was made, moved or resized.
bool PlaceWindows()
{
    State& s = Get();
    V().pacer.SetRefresh(static_cast<uint64_t>(1e6 / s.refreshHz));
    if (s.saverMode) {
        const bool had = HasCover();
        DropDesktopWindows();
        return MakeCover() && !had;
    }
    DropCover();
    if (!s.open) return false;
    return PlaceDesktopWindows(V().frame, V().frameNumber);
}

bool ShowCover(FrameChange change)
{
    change.convertAll = change.convertAll || V().fresh;
    change.sendAll = change.sendAll || change.convertAll || V().exposed;
    V().fresh = V().exposed = false;
    if (X11CoverOpen()) return PresentX11Cover(V().frame, change, V().stats);
    if (HasOutputCovers()) return PresentOutputs(V().frame, change, V().stats);
    State& s = Get();
    return PresentFrame(*s.coverPresenter, s.window, Screen(), 1, V().frame, change, V().stats);
}

void Show(uint64_t now)
{
    V().pacer.NothingOwed();
    const bool reshaped = PlaceWindows();
    State& s = Get();
    if (!HasCover() && s.desktop.empty()) return;
    FrameChange change;
    change.convertAll = V().paletteChanged || !V().presented;
    change.sendAll = change.convertAll;
    change.top = V().changed.top;
    change.bottom = V().changed.bottom;
    const bool shown =
        HasCover() ? ShowCover(change)
                   : PresentDesktopWindows(V().frame, change.convertAll, V().stats) || reshaped;
    V().changed = pixels::Rows{};
    V().paletteChanged = false;
    if (!shown) return;
    V().pacer.Shown(now);
    ++V().stats.presents;
    if (!V().presented) {
        V().presented = true;
        SignalReady();
    }
}

bool WindowsDiffer()
{
    const State& s = Get();
    if (s.saverMode) return !HasCover();
    return HasCover() || DesktopWindowsDiffer(V().frame, V().frameNumber);
}

bool AnyExposed()
{
    if (V().exposed || V().fresh) return true;
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop)
        if (window->exposed || window->fresh) return true;
    return false;
}

void ShowOrOwe()
{
    if (V().frame.pixels == nullptr) return;
    const bool reshaped = WindowsDiffer();
    // A desktop window shows its own picture, which may change off the screen.
    const bool pixelsChanged = !V().changed.Empty() || DesktopPicturesWaiting();
    const bool exposed = AnyExposed();
    const bool changed =
        pixelsChanged || V().paletteChanged || exposed || !V().presented || reshaped;
    if (!changed) {
        V().pacer.NothingOwed();
        return;
    }
    const bool coloursOnly = V().presented && !exposed && !reshaped && !pixelsChanged;
    const uint64_t now = NowMicros();
    if (V().pacer.MayShow(coloursOnly, now)) Show(now);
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
    V().frame = frame;
    ++V().frameNumber;
    FollowFrameCursor(frame);
    // Frames owed to a later refresh add up their changed rows.
    if (frame.changed.right > frame.changed.left)
        V().changed.Add(pixels::Rows{frame.changed.top, frame.changed.bottom});
    V().paletteChanged |= frame.paletteChanged;
    NoteDesktopPictures(frame);
    ShowOrOwe();
}

uint64_t FrameNumber() { return V().frameNumber; }

std::optional<uint64_t> OwedPresentAt() { return V().pacer.OwedAt(); }

void PayOwedPresent()
{
    if (Get().open && V().pacer.Due(NowMicros())) ShowOrOwe();
}

void Exposed(Uint32 sdlId)
{
    // Before the first frame there is nothing of ours to show again.
    if (!V().presented) return;
    if (DesktopWindow* window = DesktopWindowOf(sdlId))
        window->exposed = true;
    else
        V().exposed = true;
    V().pacer.Owe();
}

void CoverLost()
{
    if (!V().presented) return;
    V().exposed = true;
    V().pacer.Owe();
}

bool FramePresented() { return V().presented; }

PresentStats VideoStats()
{
    PresentStats stats = V().stats;
    stats.deferred = V().pacer.Deferred();
    const State& s = Get();
    const Presenter* presenter = s.coverPresenter    ? s.coverPresenter.get()
                                 : s.desktop.empty() ? nullptr
                                                     : s.desktop.front()->presenter.get();
    stats.path = X11CoverOpen()      ? "x11-shm"
                 : HasOutputCovers() ? "wayland-shm"
                                     : PresenterName(presenter);
    return stats;
}

void CloseVideo()
{
    DropCover();
    DropDesktopWindows();
    ForgetConnection();
    V() = VideoState{};
}

}  // namespace sdl_backend::detail
