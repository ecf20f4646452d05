// The window and presenting: the layer's screen of system-palette indices
// converted into the window once per change, at most once per refresh.
//
// Which window: in saver mode one borderless window above all others covers
// every monitor; otherwise an ordinary desktop window frames the layer's
// visible top-level windows, follows them as they come, go and grow, and
// takes the active one's caption as its title. Changing between the two
// makes the window again, as most of what differs is fixed at creation.
//
// The way to the screen is sdl_present.cpp's.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/code_page.h"
#include "platform/debug_output.h"
#include "platform/display.h"

namespace sdl_backend::detail {

namespace {

struct Video {
    uint64_t shownPixels = 0;
    uint64_t shownPalette = 0;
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
    change.convertAll = display::PaletteVersion() != video.shownPalette || !video.presented || video.fresh;
    change.sendAll = change.convertAll || video.exposed;
    const display::RowBand rows = display::ChangedRows(video.shownPixels);
    change.top = rows.top - shown.y;
    change.bottom = rows.bottom - shown.y;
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
struct Frame {
    State::Kind kind;
    Area area;
    std::string title;  // UTF-8
};

Frame WantedFrame()
{
    const State& s = Get();
    const Area screen{0, 0, s.bounds.w, s.bounds.h};
    if (s.saverMode) return Frame{State::Kind::Cover, screen, "Orvane"};
    std::optional<Area> previous;
    if (s.window && s.kind == State::Kind::Ordinary) previous = s.shown;
    return Frame{State::Kind::Ordinary, FramingArea(VisibleTopLevelRects(), screen.w, screen.h, previous),
                 code_page::ToUtf8(ActiveCaption("Orvane"))};
}

// The window goes with what was made for it; the counts and the first-frame
// state stay, so READY is still written once.
void DropWindow()
{
    State& s = Get();
    ClosePresenter();
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
}

bool Place(const Frame& frame)
{
    State& s = Get();
    if (s.window && s.kind != frame.kind) DropWindow();
    if (!s.window) {
        if (video.windowFailed || !s.open) return false;
        Uint32 flags = 0;
        if (frame.kind == State::Kind::Cover) {
            flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
            // Not FULLSCREEN_DESKTOP: a borderless window at the bounds covers the
            // screen as well, without SDL waiting ~100 ms for a window manager that
            // may not be there to confirm the change.
        }
        s.window = SDL_CreateWindow(frame.title.c_str(), s.bounds.x + frame.area.x,
                                    s.bounds.y + frame.area.y, frame.area.w, frame.area.h, flags);
        if (!s.window) {
            video.windowFailed = true;
            Report(std::string("cannot create the window: ") + SDL_GetError());
            return false;
        }
        s.kind = frame.kind;
        s.shown = frame.area;
        s.title = frame.title;
        video.fresh = true;
        video.interval = static_cast<uint64_t>(1e6 / s.refreshHz);
        OpenPresenter(s.window);
        // A window made while the cursor is hidden must not show it either.
        if (s.saverMode) SDL_SetCursor(nullptr);
        return true;
    }
    if (frame.area != s.shown) {
        SDL_SetWindowSize(s.window, frame.area.w, frame.area.h);
        SDL_SetWindowPosition(s.window, s.bounds.x + frame.area.x, s.bounds.y + frame.area.y);
        s.shown = frame.area;
        video.fresh = true;
    }
    if (frame.title != s.title) {
        SDL_SetWindowTitle(s.window, frame.title.c_str());
        s.title = frame.title;
    }
    return true;
}

void Show(uint64_t now, const Frame& frame)
{
    video.owed = false;
    video.lastPresent = now;
    if (!Place(frame)) return;
    const FrameChange change = Changes();
    video.fresh = false;
    const bool shown = PresentFrame(Get().window, Get().shown, change, video.stats);
    video.shownPixels = display::PixelVersion();
    video.shownPalette = display::PaletteVersion();
    video.exposed = false;
    if (!shown) return;
    ++video.stats.presents;
    if (!video.presented) {
        video.presented = true;
        SignalReady();
    }
}

}  // namespace

bool EnsureWindow() { return Place(WantedFrame()); }

void Present()
{
    State& s = Get();
    if (!s.open) return;
    // Top-level windows draw into surfaces of their own; this builds the
    // screen from them (and does nothing when none changed).
    display::Compose();
    const Frame wanted = WantedFrame();
    // A new title needs no frame: it need not wait for the next refresh.
    if (s.window && wanted.title != s.title) {
        SDL_SetWindowTitle(s.window, wanted.title.c_str());
        s.title = wanted.title;
    }
    const bool reshaped = !s.window || wanted.kind != s.kind || wanted.area != s.shown;
    const bool changed = display::PixelVersion() != video.shownPixels ||
                         display::PaletteVersion() != video.shownPalette || video.exposed ||
                         !video.presented || video.fresh || reshaped;
    if (!changed) {
        video.owed = false;
        return;
    }
    // When only the colours moved, every pixel still has to be converted; the
    // flow of a palette reads the same at 30 frames a second, for half the work.
    const bool coloursOnly = video.presented && !video.exposed && !video.fresh && !reshaped &&
                             display::PixelVersion() == video.shownPixels;
    const uint64_t wait = coloursOnly ? std::max(video.interval, ColoursOnlyMicros) : video.interval;
    const uint64_t now = NowMicros();
    if (video.presented && now - video.lastPresent < wait) {
        if (!video.owed) ++video.stats.deferred;
        video.owed = true;
        video.owedWait = wait;
        return;
    }
    Show(now, wanted);
}

std::optional<uint64_t> OwedPresentAt()
{
    if (!video.owed) return std::nullopt;
    return video.lastPresent + video.owedWait;
}

void PayOwedPresent()
{
    if (video.owed && NowMicros() - video.lastPresent >= video.owedWait) Present();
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
    stats.path = !Get().window ? "none" : PresenterName();
    return stats;
}

void CloseVideo()
{
    DropWindow();
    ForgetConnection();
    video = Video{};
}

}  // namespace sdl_backend::detail
