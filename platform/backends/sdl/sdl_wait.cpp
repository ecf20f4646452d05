// Waiting for input: SDL's event queue up to the layer's deadline, paying any
// present that was deferred to the next display refresh on the way.
//
// The window's close button is input, whose meaning the layer decides; only
// SDL_QUIT (a signal, the session ending) quits the program.
#include <algorithm>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/backends/sdl/wayland/wayland_cover.h"

namespace sdl_backend::detail {

namespace {

// The SDL window an event came from, where it has one.
std::optional<Uint32> WindowIdOf(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return std::nullopt;
    }
}

// A position over a dialog SDL's cover window shows magnified, as the layer's.
void CoverScaleBack(SDL_Event& event, WindowOrigin origin)
{
    const Presenter* cover = Get().coverPresenter.get();
    const auto back = [&](Sint32& x, Sint32& y) {
        const POINT at =
            PresenterToLayer(cover, POINT{Coordinate(origin.x + x), Coordinate(origin.y + y)});
        x = at.x - origin.x;
        y = at.y - origin.y;
    };
    if (event.type == SDL_MOUSEMOTION) back(event.motion.x, event.motion.y);
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        back(event.button.x, event.button.y);
}

void Handle(const SDL_Event& event)
{
    State& s = Get();
    // SDL's Wayland driver quits when the compositor's connection fails.
    if (event.type == SDL_QUIT && WaylandConnectionLost()) DisplayGone();
    // Outputs that came or went, under the cover of one window per output.
    if (event.type == SDL_DISPLAYEVENT && FollowOutputs()) {
        s.queue.push_back(InputEvent{InputEvent::Kind::DisplayChanged});
        CoverLost();
    }
    CoverEvent(event);
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: Exposed(event.window.windowID); break;
        default: break;
        }
        DesktopWindowEvent(event.window, s.queue);
    }
    // Event positions are in the window. A desktop window shows the layer's
    // window from its corner on, wherever the desktop put it; an output's
    // window its output's part of the screen; SDL's one cover window the
    // whole screen from its corner.
    WindowOrigin origin;
    const std::optional<Uint32> from = WindowIdOf(event);
    const DesktopWindow* desktop = from ? DesktopWindowOf(*from) : nullptr;
    if (desktop)
        origin =
            WindowOrigin{desktop->shown.place.left, desktop->shown.place.top, desktop->shown.id};
    else if (s.window)
        origin = HasOutputCovers() ? OutputOrigin(event) : WindowOrigin{};
    SDL_Event seen = event;
    if (desktop)
        ScaleBack(seen, desktop->scale);
    else if (s.window)
        CoverScaleBack(seen, origin);
    s.translator.Translate(seen, origin, s.queue);
}

// Timers come on the platform's tick.
const auto MicrosLeft = backend::MicrosToDeadline;

}  // namespace

void TakePendingEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    SdlLooked();
}

std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline)
{
    State& s = Get();
    for (;;) {
        if (!s.queue.empty()) {
            const InputEvent next = s.queue.front();
            s.queue.pop_front();
            return next;
        }
        PayOwedPresent();
        DoCoverWork();
        DoDesktopWork();
        int64_t timeout = MicrosLeft(deadline);
        // An owed frame, a grab still missing and a caption press that went
        // to the manager cut the wait short.
        for (const std::optional<uint64_t> due :
             {OwedPresentAt(), CoverWorkAt(), DesktopWorkAt()}) {
            if (!due) continue;
            const uint64_t now = NowMicros();
            const int64_t untilDue = *due > now ? static_cast<int64_t>(*due - now) : 0;
            timeout = timeout < 0 ? untilDue : std::min(timeout, untilDue);
        }
        SDL_Event event;
        int got = 0;
        const ConnectionWait waited = WaitOnConnection(timeout);
        if (waited == ConnectionWait::Cover) continue;  // read at the loop's top
        if (waited == ConnectionWait::Ready ||
            (waited == ConnectionWait::Unwatched && timeout == 0))
            got = SDL_PollEvent(&event);
        else if (waited == ConnectionWait::Unwatched)
            got = timeout < 0
                      ? SDL_WaitEvent(&event)
                      : SDL_WaitEventTimeout(&event, static_cast<int>((timeout + 999) / 1000));
        if (got) {
            Handle(event);
            continue;
        }
        if (waited != ConnectionWait::Quiet) SdlLooked();
        // SDL took what came, none of it for us: wait on for what is left.
        if (waited == ConnectionWait::Ready && timeout != 0) continue;
        if (deadline && MicrosLeft(deadline) == 0) {
            PayOwedPresent();
            if (s.queue.empty()) return std::nullopt;
            continue;
        }
        // SDL_WaitEvent fails only when the event system is gone; don't spin.
        if (timeout < 0) {
            SDL_Delay(10);
            return std::nullopt;
        }
    }
}

}  // namespace sdl_backend::detail
