#include "platform/backends/xwindow/xwindow_backend.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/backends/x11/x11_image.h"
#include "platform/pixels/pacing.h"
#include "platform/pixels/painter.h"

namespace xwindow_backend {

namespace {

struct State {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    bool share = true;  // shared-memory images, until the server refuses one
    int shmOpcode = 0;
    int16_t width = 0;  // the window's size, as last heard
    int16_t height = 0;
    End end = End::Running;
    DisplayFrame frame;  // the frame presented last
    // What changed since the window last showed the frame.
    pixels::Rows changedRows;
    bool paletteChanged = false;
    bool exposed = false;
    pixels::Pacer pacer;
    pixels::Painter painter{false};
    x11::Image image;
};

State s;

// What Interrupt, from a signal handler, reaches: the pipe that wakes the
// wait, made once and kept for the process, and whether it was called. Apart
// from the record, which Close replaces while a signal may come.
struct Wake {
    int pipe[2] = {-1, -1};
    volatile sig_atomic_t interrupted = 0;
};
Wake wake;

uint64_t NowMicros()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so the pacing cannot stall or
    // rush.
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// The window may go at any moment; what was asked of it after that fails
// harmlessly, and its destruction ends the run.
int OnError(Display*, XErrorEvent* error)
{
    // The server cannot reach our memory: images of our own from now on.
    if (s.shmOpcode != 0 && error->request_code == s.shmOpcode) s.share = false;
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        error->resourceid == s.window)
        s.end = End::Gone;
    return 0;
}

// The display closed, and the window with it: nothing is left to draw on.
int OnConnectionLost(Display*) { _exit(0); }

// Converts what changed (all of it when the colours moved, the window was
// exposed or nothing was shown yet) and puts it into the window.
void Show()
{
    const DisplayFrame& frame = s.frame;
    const int w = frame.width, h = frame.height;
    const bool fresh = !s.image.Made() || !s.pacer.AnyShown();
    if (!s.image.Ensure(s.display, s.visual, s.depth, w, h, s.share)) return;
    pixels::FrameChange change;
    change.convertAll = s.paletteChanged || fresh;
    change.top = s.changedRows.top;
    change.bottom = s.changedRows.bottom;
    change.sendAll = change.convertAll || s.exposed;
    change = s.painter.Begin(frame, pixels::Area{0, 0, w, h}, change);
    const auto [top, bottom] = change.ToConvert(h);
    s.painter.Paint(s.image.Row(top), s.image.Pitch(), w, top, bottom);
    if (change.sendAll)
        s.image.Put(s.display, s.window, s.gc, 0, h);
    else
        s.image.Put(s.display, s.window, s.gc, top, bottom);
    // The server has read a shared image before it is written again (a plain
    // one was copied into the request, which the wait flushes).
    if (s.image.Shared()) XSync(s.display, False);
    s.changedRows = pixels::Rows{};
    s.paletteChanged = s.exposed = false;
    s.pacer.Shown(NowMicros());
}

void ShowOrOwe()
{
    if (s.frame.pixels == nullptr) return;
    const bool pixelsChanged = !s.changedRows.Empty();
    if (s.pacer.AnyShown() && !pixelsChanged && !s.paletteChanged && !s.exposed) {
        s.pacer.NothingOwed();
        return;
    }
    const bool coloursOnly = s.pacer.AnyShown() && !pixelsChanged && !s.exposed;
    if (s.pacer.MayShow(coloursOnly, NowMicros())) Show();
}

void Present(const DisplayFrame& frame)
{
    s.frame = frame;
    s.changedRows.Add(pixels::Rows{frame.changed.top, frame.changed.bottom});
    s.paletteChanged |= frame.paletteChanged;
    ShowOrOwe();
}

void PayOwedPresent()
{
    if (s.pacer.Due(NowMicros())) ShowOrOwe();
}

void Handle(const XEvent& event)
{
    switch (event.type) {
    case ConfigureNotify:
        if (event.xconfigure.width != s.width || event.xconfigure.height != s.height) {
            s.width = static_cast<int16_t>(event.xconfigure.width);
            s.height = static_cast<int16_t>(event.xconfigure.height);
            if (s.end == End::Running) s.end = End::Resized;
        }
        break;
    case Expose:
        s.exposed = true;
        s.pacer.Owe();
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == s.window) s.end = End::Gone;
        break;
    default: break;
    }
}

void TakeEvents()
{
    // Emptied completely before sleeping: events Xlib has already read into its queue no longer
    // make the socket readable, so ppoll would not wake for them.
    while (XPending(s.display) > 0) {
        XEvent event;
        XNextEvent(s.display, &event);
        Handle(event);
    }
}

std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline)
{
    for (;;) {
        TakeEvents();
        if (wake.interrupted) s.end = End::Stopped;
        if (s.end != End::Running) return InputEvent{InputEvent::Kind::Quit};
        PayOwedPresent();
        int64_t timeout = backend::MicrosToDeadline(deadline);
        if (timeout == 0) return std::nullopt;
        if (const std::optional<uint64_t> owed = s.pacer.OwedAt()) {
            const uint64_t now = NowMicros();
            const int64_t untilDue = *owed > now ? static_cast<int64_t>(*owed - now) : 0;
            timeout = timeout < 0 ? untilDue : std::min(timeout, untilDue);
        }
        XFlush(s.display);
        pollfd watched[2] = {{ConnectionNumber(s.display), POLLIN, 0}, {wake.pipe[0], POLLIN, 0}};
        timespec limit{static_cast<time_t>(timeout / 1000000),
                       static_cast<long>(timeout % 1000000) * 1000};
        ppoll(watched, 2, timeout < 0 ? nullptr : &limit, nullptr);
        if (watched[1].revents & POLLIN) {
            char drained[16];
            while (read(wake.pipe[0], drained, sizeof drained) > 0) {}
        }
    }
}

void ScreenSize(int16_t* width, int16_t* height) { WindowSize(width, height); }

POINT CursorPos() { return POINT{0, 0}; }  // the pointer is the window owner's

const BackendOps Ops{
    ScreenSize,
    WaitForInput,
    Present,
    CursorPos,
    [](int16_t, int16_t) {},
    [](bool) {},
    [] {},                           // no input is taken, so nothing is refused
    [] { return MonitorLayout{}; },  // the window is the one monitor
    nullptr,                         // no window of another program's is asked for
    Clock::System,
    // A timer whose owner says it has nothing to do before a moment is not
    // woken for until then: a held picture wakes the program only for its
    // palette steps.
    true,
};

}  // namespace

const BackendOps* Open(unsigned long window, std::string& error)
{
    Close();
    s.display = XOpenDisplay(nullptr);
    if (s.display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        error = std::string("cannot open the display") + (name ? std::string(" ") + name : "");
        return nullptr;
    }
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
    s.window = window != 0 ? window : DefaultRootWindow(s.display);
    // Listening before asking for the size: a change in between is not lost.
    XSelectInput(s.display, s.window, StructureNotifyMask | ExposureMask);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(s.display, s.window, &attributes)) {
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", s.window);
        error = std::string("no window ") + id;
        Close();
        return nullptr;
    }
    if (attributes.visual->c_class != TrueColor ||
        (attributes.depth != 24 && attributes.depth != 32)) {
        error = "the window's visual is not 24- or 32-bit TrueColor";
        Close();
        return nullptr;
    }
    s.width = static_cast<int16_t>(std::min(attributes.width, 32767));
    s.height = static_cast<int16_t>(std::min(attributes.height, 32767));
    s.gc = XCreateGC(s.display, s.window, 0, nullptr);
    s.visual = attributes.visual;
    s.depth = attributes.depth;
    s.painter.SetMasks(pixels::PixelMasks{static_cast<uint32_t>(s.visual->red_mask),
                                          static_cast<uint32_t>(s.visual->green_mask),
                                          static_cast<uint32_t>(s.visual->blue_mask), 0});
    int firstEvent = 0, firstError = 0;
    s.share = XQueryExtension(s.display, "MIT-SHM", &s.shmOpcode, &firstEvent, &firstError);
    if (wake.pipe[0] < 0 && pipe2(wake.pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = "cannot make a pipe";
        Close();
        return nullptr;
    }
    return &Ops;
}

void Close()
{
    if (s.display != nullptr) s.image.Drop(s.display);
    if (s.display != nullptr) {
        if (s.gc != nullptr) XFreeGC(s.display, s.gc);
        XCloseDisplay(s.display);
    }
    s = State{};
}

void WindowSize(int16_t* width, int16_t* height)
{
    *width = s.width;
    *height = s.height;
}

End WhyEnded() { return s.end; }

namespace {

// The frame presented last points into a screen that is about to go.
void ForgetFrame()
{
    s.frame = DisplayFrame{};
    s.changedRows = pixels::Rows{};
    s.paletteChanged = s.exposed = false;
    s.pacer = pixels::Pacer{};
    s.image.Drop(s.display);
}

}  // namespace

void Resume()
{
    if (s.end == End::Resized) s.end = End::Running;
    ForgetFrame();
}

void WaitForChange()
{
    ForgetFrame();
    WaitForInput(std::nullopt);
}

void Interrupt()
{
    wake.interrupted = 1;
    if (wake.pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wake.pipe[1], &byte, 1);
    }
}

}  // namespace xwindow_backend
