// Waiting on the X connection ourselves. Every SDL wait pumps its events
// first, and on X11 one pump costs a dozen system calls even when nothing
// came; the saver's timer wakes the program 62 times a second, so those
// pumps cost more than the picture. A wait that only has to outlast a timer
// sleeps on the connection's socket instead, and SDL looks only when
// something may be there for it.
//
// Something may be there when SDL's queue or Xlib's holds an event, when
// Xlib has read replies since SDL last looked (events that came with them
// wait inside Xlib's connection, where the socket no longer shows them), when
// the socket is readable, when a signal cut the sleep short, or when SDL has
// not looked for a while (it finishes focus changes and the like in its pump).
//
// The cover's connection to a Wayland compositor is watched the same way: it
// brings SDL's input and the compositor's calls for our frames, and SDL's
// pump reads and dispatches everything that came (its queue is empty after).
//
// The cover on X11 has a connection of its own (x11_cover.h), which
// brings all of the saver's input: the wait is on it, and SDL, with no window
// then, looks only when a signal cut the wait short (SDL's handler turns one
// into its quit), when its own socket is readable, where it is known, and
// once a second.
#include <X11/Xlib.h>
#include <poll.h>
#include <wayland-client.h>
#include <ctime>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_record.h"
#include "platform/backends/sdl/wayland/wayland_cover.h"
#include "platform/backends/sdl/x11/x11.h"
#include "platform/backends/sdl/x11/x11_cover.h"

namespace sdl_backend::detail {

namespace {

// SDL looks at least this often, whatever the connection says.
constexpr uint64_t LongestQuietMicros = 50000;
// And while the cover on X11 has all the input.
constexpr uint64_t LongestCoverQuietMicros = 1000000;
// A look without waiting, this soon after a wait found the socket quiet,
// takes that answer instead of asking the kernel again.
constexpr uint64_t TrustQuietMicros = 1000;

ConnectionWatch& watch = record.x11.watch;

// SDL tells the connection only through a window; it is the same for them all.
Display* Connection()
{
    SDL_Window* window = AnyWindow();
    if (watch.asked || !window) return watch.display;
    watch.asked = true;
    watch.display = X11Of(window).display;
    if (watch.display) IgnoreDragAndDrop(watch.display);
    return watch.display;
}

bool SdlMayHaveInput(Display* display, uint64_t now)
{
    // (SDL's marker of a finished poll is no event.)
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) ||
           XEventsQueued(display, QueuedAlready) > 0 ||
           LastKnownRequestProcessed(display) != watch.requestsSeen ||
           now - watch.lookedAt >= LongestQuietMicros;
}

ConnectionWait WaitOnSocket(int fd, int64_t timeoutMicros)
{
    // A look that falls due during the wait waits for its end, unless the
    // wait is a long one: no wake of its own.
    const bool whole =
        timeoutMicros >= 0 && static_cast<uint64_t>(timeoutMicros) <= LongestQuietMicros;
    const uint64_t wait = whole ? static_cast<uint64_t>(timeoutMicros) : LongestQuietMicros;
    const timespec span{static_cast<time_t>(wait / 1000000),
                        static_cast<long>(wait % 1000000 * 1000)};
    pollfd socket{fd, POLLIN, 0};
    const int ready = ppoll(&socket, 1, &span, nullptr);
    if (ready != 0 || !whole) return ConnectionWait::Ready;
    watch.quietAt = NowMicros();
    return ConnectionWait::Quiet;
}

ConnectionWait WaitOnCompositor(wl_display* display, int64_t timeoutMicros)
{
    const uint64_t now = NowMicros();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) ||
        now - watch.lookedAt >= LongestQuietMicros)
        return ConnectionWait::Ready;
    if (timeoutMicros == 0 && now - watch.quietAt < TrustQuietMicros) return ConnectionWait::Quiet;
    wl_display_flush(display);
    return WaitOnSocket(wl_display_get_fd(display), timeoutMicros);
}

ConnectionWait WaitOnCover(int64_t timeoutMicros)
{
    if (X11CoverHasEvents()) return ConnectionWait::Cover;
    const uint64_t now = NowMicros();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) ||
        now - watch.lookedAt >= LongestCoverQuietMicros)
        return ConnectionWait::Ready;
    const uint64_t untilLook = watch.lookedAt + LongestCoverQuietMicros - now;
    const bool whole = timeoutMicros >= 0 && static_cast<uint64_t>(timeoutMicros) <= untilLook;
    const uint64_t wait = whole ? static_cast<uint64_t>(timeoutMicros) : untilLook;
    const timespec span{static_cast<time_t>(wait / 1000000),
                        static_cast<long>(wait % 1000000 * 1000)};
    pollfd sockets[2] = {{X11CoverSocket(), POLLIN, 0}, {-1, POLLIN, 0}};
    if (watch.display) sockets[1].fd = ConnectionNumber(watch.display);
    const int ready = ppoll(sockets, watch.display ? 2 : 1, &span, nullptr);
    if (ready < 0) return ConnectionWait::Ready;  // a signal
    if (sockets[0].revents != 0) return ConnectionWait::Cover;
    if (ready > 0 || !whole) return ConnectionWait::Ready;
    return ConnectionWait::Quiet;
}

}  // namespace

ConnectionWait WaitOnConnection(int64_t timeoutMicros)
{
    if (X11CoverOpen()) return WaitOnCover(timeoutMicros);
    Display* display = Connection();
    if (!display && HasOutputCovers())
        return WaitOnCompositor(OutputCoversDisplay(), timeoutMicros);
    if (!display) return ConnectionWait::Unwatched;
    const uint64_t now = NowMicros();
    if (SdlMayHaveInput(display, now)) return ConnectionWait::Ready;
    // Requests still buffered might be what an answer waits for. Xlib's flush
    // reads the socket too, so only when a request was made since the last.
    if (NextRequest(display) != watch.flushedBefore) {
        XFlush(display);
        watch.flushedBefore = NextRequest(display);
    } else if (timeoutMicros == 0 && now - watch.quietAt < TrustQuietMicros) {
        return ConnectionWait::Quiet;
    }
    return WaitOnSocket(ConnectionNumber(display), timeoutMicros);
}

void ForgetConnection() { watch = ConnectionWatch{}; }

void Bell()
{
    // Sent with the next flush, which the next wait makes.
    if (X11CoverOpen())
        X11CoverBell();
    else if (Display* display = Connection())
        XBell(display, 0);
}

void SdlLooked()
{
    watch.lookedAt = NowMicros();
    if (watch.display) watch.requestsSeen = LastKnownRequestProcessed(watch.display);
}

}  // namespace sdl_backend::detail
