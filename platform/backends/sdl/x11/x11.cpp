/*
 * Finds the X11 handles under an SDL window, wraps small requests to the server and the window
 * manager, and takes the errors Xlib hands back. Once InstallErrorHandlers has run, a refused
 * request reaches OnError, which reports it and passes it to the watcher set by WatchErrors, while
 * a lost connection goes to DisplayGone. The errors and the drop shield are kept in the backend's
 * record.
 */
#include "platform/backends/sdl/x11/x11.h"
#include "platform/backends/sdl/sdl_record.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstdio>
#include <set>
#include <utility>

#include "platform/backends/sdl/sdl_internal.h"

namespace sdl_backend::detail {

X11Window X11Of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads the version to know the struct's layout, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return X11Window{};
    return X11Window{info.info.x11.display, info.info.x11.window};
}

Atom AtomOf(Display* display, const char* name) { return XInternAtom(display, name, False); }

bool ManagerRuns(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display),
                                          AtomOf(display, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

void SendToManager(const X11Window& x, Atom type, const std::vector<long>& data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    // A message of format 32 carries five longs: data beyond them is dropped, and those not given
    // stay zero.
    for (size_t i = 0; i < data.size() && i < 5; ++i) event.xclient.data.l[i] = data[i];
    XSendEvent(x.display, DefaultRootWindow(x.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

namespace {

XErrors& errors = record.x11.errors;

int OnError(Display* display, XErrorEvent* error)
{
    // Each pair of error and request is reported once, but the watcher below gets every error,
    // repeats included. Returning lets the program go on, where Xlib's default handler would exit.
    if (errors.reported.insert({error->error_code, error->request_code}).second) {
        char name[80] = "";
        XGetErrorText(display, error->error_code, name, sizeof name);
        char line[200];
        std::snprintf(line, sizeof line,
                      "the X server refused a request (%s, request %d.%d, resource 0x%lx); "
                      "carrying on",
                      name, error->request_code, error->minor_code, error->resourceid);
        Report(line);
    }
    if (errors.watcher) errors.watcher(*error);
    return 0;
}

int OnConnectionLost(Display*) { DisplayGone(); }

}  // namespace

void InstallErrorHandlers()
{
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
}

void WatchErrors(void (*watcher)(const XErrorEvent& error)) { errors.watcher = watcher; }

DropShield& Shield() { return record.x11.shield; }

}  // namespace sdl_backend::detail
