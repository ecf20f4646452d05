// Keeping the screen covered while the saver runs: the cover window stays
// mapped, at the monitors' bounds and above every other window, and holds the
// keyboard and the pointer.
//
// On X11 SDL hands over every X event while saver mode is on, and what others
// do to the window is put right as soon as the server reports it: unmapped, it
// is mapped and raised again; moved or resized, placed back; obscured, raised.
// The grabs are ours (SDL's own pointer grab waits up to five seconds for a
// pointer someone else holds and then gives up for good): taken when saver
// mode begins and when the window is mapped again, taken again at once when
// they may have gone (SDL releases both whenever it updates its own grab
// state, on focus changes), and while one is missing, every 100 ms: another
// client may hold the keyboard as the saver starts, and whatever is typed
// meanwhile goes to it. On XWayland the compositor decides who has the input,
// so there are no retries. Without X11 SDL's own grabs are used; with a
// window on each output of a Wayland compositor only the keyboard's, which
// asks for the compositor's shortcuts, on the window that has the focus.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_wayland.h"
#include "platform/backends/sdl/sdl_x11.h"

namespace sdl_backend::detail {

// sdl_cover_place.cpp
bool CoverIsFullscreen(Display* display, ::Window window, const SDL_Rect& at);
void AskCoverFullscreen(Display* display, ::Window window);
WindowOrigin ScreenOrigin(Display* display, ::Window window);
bool IsXWayland(Display* display);

namespace {

constexpr uint64_t GrabRetryMicros = 100000;
constexpr unsigned PointerMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct Cover {
    bool on = false;
    Display* display = nullptr;  // null: not X11
    ::Window window = 0;
    bool xwayland = false;
    bool keyboard = false;  // the grabs, as far as we know them held
    bool pointer = false;
    WindowOrigin origin;              // where the server last said the window is
    bool focused = false;             // the compositor has given the window the keyboard
    std::optional<uint64_t> retryAt;  // NowMicros of the next try for a missing grab
};

Cover cover;

void SdlGrabs(bool on)
{
    SDL_Window* window = Get().window;
    if (!window) return;
    // SDL's setters do nothing when the state asked for is already recorded,
    // even if the grab did not take (SDL grabs only while its window has the
    // focus): clear and set again.
    if (on && !SDL_GetWindowMouseGrab(window)) SDL_SetWindowMouseGrab(window, SDL_FALSE);
    if (on && !SDL_GetWindowKeyboardGrab(window)) SDL_SetWindowKeyboardGrab(window, SDL_FALSE);
    SDL_SetWindowMouseGrab(window, on ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window, on ? SDL_TRUE : SDL_FALSE);
}

void TakeGrabs()
{
    if (!cover.keyboard)
        cover.keyboard = XGrabKeyboard(cover.display, cover.window, True, GrabModeAsync,
                                       GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!cover.pointer)
        cover.pointer = XGrabPointer(cover.display, cover.window, True, PointerMask, GrabModeAsync,
                                     GrabModeAsync, cover.window, None, CurrentTime) == GrabSuccess;
    const bool missing = !cover.keyboard || !cover.pointer;
    cover.retryAt.reset();
    if (missing && !cover.xwayland) cover.retryAt = NowMicros() + GrabRetryMicros;
}

// The grabs may have gone: take them again now (taking a grab already held
// changes nothing).
void RetakeGrabs()
{
    cover.keyboard = cover.pointer = false;
    TakeGrabs();
}

// A window manager that holds the window in the fullscreen state has placed
// it at the output's bounds; overruling it would start a tug of war. Without
// that state (no manager, or one that dropped it) the window is put back
// itself and the state asked for again.
void PlaceBack(const XConfigureEvent& configure)
{
    const SDL_Rect& bounds = Get().bounds;
    const SDL_Rect at{cover.origin.x + bounds.x, cover.origin.y + bounds.y, configure.width,
                      configure.height};
    if (CoverIsFullscreen(cover.display, cover.window, at)) {
        XRaiseWindow(cover.display, cover.window);
        return;
    }
    AskCoverFullscreen(cover.display, cover.window);
    XMoveResizeWindow(cover.display, cover.window, bounds.x, bounds.y,
                      static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
    XRaiseWindow(cover.display, cover.window);
}

bool AtBounds(const XConfigureEvent& configure)
{
    const SDL_Rect& bounds = Get().bounds;
    if (configure.width != bounds.w || configure.height != bounds.h) return false;
    // The event's position is in the parent's coordinates, which a window
    // manager's frame makes other than the screen's.
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(cover.display, cover.window, DefaultRootWindow(cover.display), 0, 0, &x,
                          &y, &child);
    return x == bounds.x && y == bounds.y;
}

void TakeXEvent(const XEvent& event)
{
    if (event.xany.window != cover.window) return;
    switch (event.type) {
    case UnmapNotify:
        // The server has released the grabs with the window.
        cover.keyboard = cover.pointer = false;
        XMapRaised(cover.display, cover.window);
        break;
    case MapNotify:
        cover.origin = ScreenOrigin(cover.display, cover.window);
        RetakeGrabs();
        break;
    case ReparentNotify: cover.origin = ScreenOrigin(cover.display, cover.window); break;
    case ConfigureNotify:
        cover.origin = ScreenOrigin(cover.display, cover.window);
        if (!AtBounds(event.xconfigure)) PlaceBack(event.xconfigure);
        break;
    case VisibilityNotify:
        if (event.xvisibility.state != VisibilityUnobscured)
            XRaiseWindow(cover.display, cover.window);
        break;
    case FocusIn:
        // Not the focus our own keyboard grab reports: the compositor's.
        if (event.xfocus.mode != NotifyGrab) cover.focused = true;
        break;
    case FocusOut:
        if (event.xfocus.mode == NotifyUngrab) RetakeGrabs();
        break;
    default: break;
    }
}

}  // namespace

void CoverOn()
{
    State& s = Get();
    if (!s.window) return;
    cover = Cover{};
    cover.on = true;
    const X11Window x11 = X11Of(s.window);
    if (!x11.display) {
        // A compositor's pointer is not ours to hold: it stays free to cross
        // from one output's window to the next.
        if (!HasOutputCovers()) SdlGrabs(true);
        return;
    }
    cover.display = x11.display;
    cover.window = x11.window;
    cover.xwayland = IsXWayland(cover.display);
    // SDL does not ask for the window's visibility; being covered is reported only so.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(cover.display, cover.window, &attributes))
        XSelectInput(cover.display, cover.window,
                     attributes.your_event_mask | VisibilityChangeMask);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    cover.origin = ScreenOrigin(cover.display, cover.window);
    TakeGrabs();
}

void CoverOff()
{
    if (!cover.on) return;
    if (cover.display) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        XUngrabPointer(cover.display, CurrentTime);
        XUngrabKeyboard(cover.display, CurrentTime);
        XFlush(cover.display);
    } else if (SDL_Window* grabbed = SDL_GetGrabbedWindow(); grabbed && HasOutputCovers()) {
        // The grab went with the focus, to whichever output's window has it.
        SDL_SetWindowKeyboardGrab(grabbed, SDL_FALSE);
    } else {
        SdlGrabs(false);
    }
    cover = Cover{};
}

void CoverEvent(const SDL_Event& event)
{
    if (!cover.on) return;
    if (event.type == SDL_SYSWMEVENT) {
        if (cover.display && event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11)
            TakeXEvent(event.syswm.msg->msg.x11.event);
        return;
    }
    if (event.type != SDL_WINDOWEVENT) return;
    const Uint8 change = event.window.event;
    if (change != SDL_WINDOWEVENT_FOCUS_GAINED && change != SDL_WINDOWEVENT_FOCUS_LOST) return;
    if (cover.display)
        RetakeGrabs();
    else if (change == SDL_WINDOWEVENT_FOCUS_GAINED && HasOutputCovers())
        OutputCoverFocused(event);
    else if (change == SDL_WINDOWEVENT_FOCUS_GAINED)
        SdlGrabs(true);
}

std::optional<uint64_t> CoverWorkAt() { return cover.retryAt; }

WindowOrigin CoverOrigin() { return cover.origin; }

bool CoverCountsMotion() { return !cover.on || !cover.xwayland || cover.focused; }

void DoCoverWork()
{
    OutputCoversWork();
    if (cover.retryAt && NowMicros() >= *cover.retryAt) TakeGrabs();
}

}  // namespace sdl_backend::detail
