// Waiting for input: SDL's event queue up to the layer's deadline, paying any
// present that was deferred to the next display refresh on the way.
//
// The window's close button is input, whose meaning the layer decides; only
// SDL_QUIT (a signal, the session ending) quits the program.
#include <algorithm>

#include "platform/backends/sdl/sdl_internal.h"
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
    // Event positions are in the window, which shows the screen from the
    // shown part's corner on, wherever a window manager put it.
    WindowOrigin origin;
    if (s.window) origin = WindowOrigin{s.shown.x, s.shown.y};
    s.translator.Translate(event, origin, s.queue);
}

// Timers come on the platform's tick: a deadline still ahead is met at the
// first multiple of TimerTickMs of the tick count at or after it, as a
// system clock tick would, and the wait ends just after that tick begins. The
// saver asks for a timer every millisecond, as often as the platform will
// deliver. Each wake costs 0.1 to 0.2 ms of CPU here, and holding a 1080p
// picture at the default rate costs about 2.3 ms for each of its 15.6 palette
// steps a second, so ticks of 4 ms made the program cost 7 % of a core, 8 ms
// about 5 %, 16 ms about 4 %. On this tick the default palette step of 64 ms
// is kept exactly (a wait of a whole period after each delivery drifts, as
// every wake comes a little late) and faster steps become multiples of 16 ms.
// Painting is not slowed: a tick that paints outlasts the 1 ms period, so the
// next is due at once, and a picture is done in under a second. Input is
// never held back: it ends a wait at once. (tick_count::TimerTickMs)

// Microseconds until the deadline's tick, 0 if the deadline has come; -1
// for no deadline.
int64_t MicrosLeft(std::optional<DWORD> deadline)
{
    if (!deadline) return -1;
    if (static_cast<int32_t>(*deadline - GetTickCount()) <= 0) return 0;
    return static_cast<int64_t>(tick_count::MicrosUntil(tick_count::TimerTickAtOrAfter(*deadline)));
}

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
        if (waited == ConnectionWait::Ready || (waited == ConnectionWait::Unwatched && timeout == 0))
            got = SDL_PollEvent(&event);
        else if (waited == ConnectionWait::Unwatched)
            got = timeout < 0 ? SDL_WaitEvent(&event)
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
