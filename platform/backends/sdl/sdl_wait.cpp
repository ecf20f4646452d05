// Waiting for input: SDL's event queue up to the layer's deadline, paying any
// present that was deferred to the next display refresh on the way.
//
// The window's close button is input, whose meaning the layer decides; only
// SDL_QUIT (a signal, the session ending) quits the program.
#include <algorithm>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_wayland.h"
#include "platform/system/tick_count.h"

namespace sdl_backend::detail {

namespace {

void Handle(const SDL_Event& event)
{
    State& s = Get();
    CoverEvent(event);
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: Exposed(); break;
        default: break;
        }
    }
    // Event positions are in the window. An ordinary window shows the screen
    // from the shown part's corner on, wherever a window manager put it; the
    // cover's are turned into the screen's from where the window really is.
    WindowOrigin origin;
    if (s.window && s.kind == State::Kind::Ordinary) origin = WindowOrigin{s.shown.x, s.shown.y};
    if (s.window && s.kind == State::Kind::Cover)
        origin = HasOutputCovers() ? OutputOrigin(event) : CoverOrigin();
    if (event.type == SDL_MOUSEMOTION && !CoverCountsMotion()) return;
    SDL_Event seen = event;
    if (s.window && s.kind == State::Kind::Ordinary) ScaleBack(seen, s.scale);
    s.translator.Translate(seen, origin, s.queue);
}

// Timers come on the platform's tick (tick_count.h says why).
const auto MicrosLeft = tick_count::MicrosLeftToTick;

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
        int64_t timeout = MicrosLeft(deadline);
        // An owed frame, and a grab still missing, cut the wait short.
        for (const std::optional<uint64_t> due : {OwedPresentAt(), CoverWorkAt()}) {
            if (!due) continue;
            const uint64_t now = NowMicros();
            const int64_t untilDue = *due > now ? static_cast<int64_t>(*due - now) : 0;
            timeout = timeout < 0 ? untilDue : std::min(timeout, untilDue);
        }
        SDL_Event event;
        int got = 0;
        const ConnectionWait waited = WaitOnConnection(timeout);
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
