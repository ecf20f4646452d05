// The window and presenting: the frame's screen of system-palette indices
// converted into the window once per change, at most once per refresh.
//
// Which window: in saver mode one borderless window above all others covers
// every monitor; otherwise an ordinary desktop window frames the frame's
// visible top-level windows, follows them as they come, go and grow, and
// takes the active one's title as its own. Changing between the two
// makes the window again, as most of what differs is fixed at creation.
//
// The way to the screen is sdl_present.cpp's.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/backends/sdl/sdl_wayland.h"
#include "platform/code_page.h"
#include "platform/system/debug_output.h"

namespace sdl_backend::detail {

namespace {

struct Video {
    // The frame presented last; the screen rows whose indices changed and
    // whether the colours did, since they were last shown.
    DisplayFrame frame;
    int changedTop = 0;
    int changedBottom = 0;  // equal: no row
    bool paletteChanged = false;
    bool presented = false;
    bool exposed = false;
    bool fresh = false;  // the window is new, moved or resized: draw it all
    bool owed = false;
    bool windowFailed = false;
    uint64_t lastPresent = 0;
    uint64_t interval = 16667;
    uint64_t owedWait = 16667;  // how long after the last frame the owed one may come
    PresentStats stats;
};

Video video;

// The shortest time between two frames that differ only in their colours.
constexpr uint64_t ColoursOnlyMicros = 33333;

void Report(const std::string& text) { OutputDebugString(("orvane: " + text).c_str()); }

// What differs from the frame shown last, in the window's rows.
FrameChange Changes()
{
    const Area& shown = Get().shown;
    FrameChange change;
    change.convertAll = video.paletteChanged || !video.presented || video.fresh;
    change.sendAll = change.convertAll || video.exposed;
    change.top = video.changedTop - shown.y;
    change.bottom = video.changedBottom - shown.y;
    return change;
}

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

// What the window should be now.
struct Place {
    State::Kind kind;
    Area area;
    std::string title;  // UTF-8
};

Place WantedPlace()
{
    const State& s = Get();
    const Area screen{0, 0, s.bounds.w, s.bounds.h};
    if (s.saverMode) return Place{State::Kind::Cover, screen, "Orvane"};
    std::optional<Area> previous;
    if (s.window && s.kind == State::Kind::Ordinary) previous = s.shown;
    return Place{State::Kind::Ordinary,
                 FramingArea(WindowPlaces(video.frame), screen.w, screen.h, previous),
                 code_page::ToUtf8(ActiveTitle(video.frame, "Orvane"))};
}

// The window goes with what was made for it; the counts and the first-frame
// state stay, so READY is still written once.
void DropWindow()
{
    State& s = Get();
    ClosePresenter();
    if (HasOutputCovers())
        CloseOutputCovers();
    else if (s.window)
        SDL_DestroyWindow(s.window);
    s.window = nullptr;
}

bool PlaceWindow(const Place& place)
{
    State& s = Get();
    if (s.window && s.kind != place.kind) DropWindow();
    if (!s.window) {
        if (video.windowFailed || !s.open) return false;
        Uint32 flags = 0;
        if (place.kind == State::Kind::Cover) {
            flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR |
                    SDL_WINDOW_HIDDEN;  // shown once a window manager is told its state
            // Not FULLSCREEN_DESKTOP: a borderless window at the bounds covers the
            // screen as well, without SDL waiting ~100 ms for a window manager that
            // may not be there to confirm the change; a manager that is there is
            // asked for the fullscreen state before the window is shown.
        }
        s.scale = 1;
        SDL_Point at{s.bounds.x + place.area.x, s.bounds.y + place.area.y};
        if (place.kind == State::Kind::Ordinary) {
            s.scale = OrdinaryScale(place.area);
            at = OrdinaryWindowPosition(place.area, s.scale);
        }
        // A compositor places nothing itself: a fullscreen window on each output.
        if (place.kind == State::Kind::Cover && OnWayland())
            s.window = OpenOutputCovers(place.title.c_str());
        else
            s.window = SDL_CreateWindow(place.title.c_str(), at.x, at.y, place.area.w * s.scale,
                                        place.area.h * s.scale, flags);
        if (!s.window) {
            video.windowFailed = true;
            Report(std::string("cannot create the window: ") + SDL_GetError());
            return false;
        }
        if (place.kind == State::Kind::Cover && !HasOutputCovers()) ShowCoverWindow(s.window);
        s.kind = place.kind;
        s.shown = place.area;
        s.title = place.title;
        video.fresh = true;
        video.interval = static_cast<uint64_t>(1e6 / s.refreshHz);
        if (!HasOutputCovers()) OpenPresenter(s.window);
        // A window made while the cursor is hidden must not show it either.
        if (s.saverMode) SDL_SetCursor(nullptr);
        return true;
    }
    if (place.area != s.shown) {
        SDL_Point at{s.bounds.x + place.area.x, s.bounds.y + place.area.y};
        if (place.kind == State::Kind::Ordinary) {
            s.scale = OrdinaryScale(place.area);
            at = OrdinaryWindowPosition(place.area, s.scale);
        }
        SDL_SetWindowSize(s.window, place.area.w * s.scale, place.area.h * s.scale);
        SDL_SetWindowPosition(s.window, at.x, at.y);
        s.shown = place.area;
        video.fresh = true;
    }
    if (place.title != s.title) {
        SDL_SetWindowTitle(s.window, place.title.c_str());
        s.title = place.title;
    }
    return true;
}

void Show(uint64_t now, const Place& place)
{
    video.owed = false;
    video.lastPresent = now;
    if (!PlaceWindow(place)) return;
    const FrameChange change = Changes();
    video.fresh = false;
    const bool shown = HasOutputCovers() ? PresentOutputs(video.frame, change, video.stats)
                                         : PresentFrame(Get().window, Get().shown, video.frame,
                                                        change, video.stats);
    video.changedTop = video.changedBottom = 0;
    video.paletteChanged = false;
    video.exposed = false;
    if (!shown) return;
    ++video.stats.presents;
    if (!video.presented) {
        video.presented = true;
        SignalReady();
    }
}

void ShowOrOwe()
{
    State& s = Get();
    if (video.frame.pixels == nullptr) return;
    const Place wanted = WantedPlace();
    // A new title needs no frame: it need not wait for the next refresh.
    if (s.window && wanted.title != s.title) {
        SDL_SetWindowTitle(s.window, wanted.title.c_str());
        s.title = wanted.title;
    }
    const bool reshaped = !s.window || wanted.kind != s.kind || wanted.area != s.shown;
    const bool pixelsChanged = video.changedBottom > video.changedTop;
    const bool changed = pixelsChanged || video.paletteChanged || video.exposed ||
                         !video.presented || video.fresh || reshaped;
    if (!changed) {
        video.owed = false;
        return;
    }
    // When only the colours moved, every pixel still has to be converted; the
    // flow of a palette reads the same at 30 frames a second, for half the work.
    const bool coloursOnly =
        video.presented && !video.exposed && !video.fresh && !reshaped && !pixelsChanged;
    const uint64_t wait =
        coloursOnly ? std::max(video.interval, ColoursOnlyMicros) : video.interval;
    const uint64_t now = NowMicros();
    if (video.presented && now - video.lastPresent < wait) {
        if (!video.owed) ++video.stats.deferred;
        video.owed = true;
        video.owedWait = wait;
        return;
    }
    Show(now, wanted);
}

}  // namespace

bool EnsureWindow() { return PlaceWindow(WantedPlace()); }

void Present(const DisplayFrame& frame)
{
    State& s = Get();
    if (!s.open) return;
    video.frame = frame;
    // Frames owed to a later refresh add up their changed rows.
    if (frame.changed.right > frame.changed.left && frame.changed.bottom > frame.changed.top) {
        const bool none = video.changedBottom <= video.changedTop;
        video.changedTop =
            none ? frame.changed.top : std::min<int>(video.changedTop, frame.changed.top);
        video.changedBottom =
            none ? frame.changed.bottom : std::max<int>(video.changedBottom, frame.changed.bottom);
    }
    video.paletteChanged |= frame.paletteChanged;
    ShowOrOwe();
}

std::optional<uint64_t> OwedPresentAt()
{
    if (!video.owed) return std::nullopt;
    return video.lastPresent + video.owedWait;
}

void PayOwedPresent()
{
    if (video.owed && Get().open && NowMicros() - video.lastPresent >= video.owedWait) ShowOrOwe();
}

void Exposed()
{
    // Before the first frame there is nothing of ours to show again.
    if (!video.presented) return;
    video.exposed = true;
    video.owed = true;
    video.owedWait = video.interval;
}

bool FramePresented() { return video.presented; }

PresentStats VideoStats()
{
    PresentStats stats = video.stats;
    stats.path = !Get().window ? "none" : HasOutputCovers() ? "wayland-shm" : PresenterName();
    return stats;
}

void CloseVideo()
{
    DropWindow();
    ForgetConnection();
    video = Video{};
}

}  // namespace sdl_backend::detail
