#include "platform/backends/sdl/x11/x11_cover.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_record.h"
#include "platform/backends/sdl/x11/cover_layout.h"
#include "platform/backends/sdl/x11/x11.h"
#include "platform/backends/sdl/x11/x11_keys.h"
#include "platform/backends/x11/x11_image.h"
#include "platform/pixels/painter.h"
#include "platform/wipe.h"

namespace sdl_backend::detail {

namespace {

Cover& cover = record.x11.cover;

constexpr uint64_t RetryMicros = 100000;
constexpr uint64_t SettleMicros = 300000;
constexpr long WindowEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                              PointerMotionMask | EnterWindowMask | LeaveWindowMask | ExposureMask |
                              StructureNotifyMask | VisibilityChangeMask | FocusChangeMask;
constexpr unsigned PointerEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

bool IsOurs(XID id)
{
    if (id == 0) return false;
    if (id == cover.blank || id == cover.arrow) return true;
    for (const std::unique_ptr<CoverWindow>& w : cover.windows)
        if (id == w->id || (w->gc && id == XGContextFromGC(w->gc)) ||
            (w->image.Shared() && id == w->image.Segment()))
            return true;
    return false;
}

// From the error handler: no requests here.
void OnError(const XErrorEvent& error)
{
    if (cover.display == nullptr) return;
    if (cover.shmOpcode != 0 && error.request_code == cover.shmOpcode) {
        // The server cannot reach our memory: images of our own from now on.
        cover.share = false;
        cover.broken = true;
        return;
    }
    switch (error.error_code) {
    case BadWindow:
    case BadDrawable:
    case BadGC:
    case BadCursor:
    case BadPixmap:
        if (IsOurs(error.resourceid)) cover.broken = true;
        break;
    default: break;
    }
}

CoverWindow* WindowOf(::Window id)
{
    for (const std::unique_ptr<CoverWindow>& w : cover.windows)
        if (w->id == id) return w.get();
    return nullptr;
}

pixels::PixelMasks MasksOf(const Visual* visual)
{
    return pixels::PixelMasks{static_cast<uint32_t>(visual->red_mask),
                              static_cast<uint32_t>(visual->green_mask),
                              static_cast<uint32_t>(visual->blue_mask), 0};
}

// XWayland names itself by an extension from version 23.1 on, and before that
// only by its outputs' names.
bool IsXWayland(Display* display)
{
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &firstEvent, &firstError)) return true;
    if (!XQueryExtension(display, "RANDR", &opcode, &firstEvent, &firstError)) return false;
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) return false;
    bool xwayland = false;
    for (int i = 0; i < resources->noutput && !xwayland; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (!output) continue;
        xwayland = output->name && std::strncmp(output->name, "XWAYLAND", 8) == 0;
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return xwayland;
}

struct Layout {
    Area root;
    RootMonitors monitors;
};

Layout ReadLayout()
{
    Display* d = cover.display;
    Layout layout{Area{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))},
                  RandrMonitors(d)};
    // Under a compositor the prompt goes on the primary output, else the first.
    RootMonitors& m = layout.monitors;
    if (cover.xwayland && m.primary < 0 && !m.areas.empty()) m.primary = 0;
    return layout;
}

void SetProperties(::Window window, const Area& place)
{
    Display* d = cover.display;
    XStoreName(d, window, "Orvane");
    XClassHint hint{const_cast<char*>("orvane"), const_cast<char*>("Orvane")};
    XSetClassHint(d, window, &hint);
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, std::strlen(host)};
    XSetWMClientMachine(d, window, &machine);
    const long pid = getpid();
    XChangeProperty(d, window, AtomOf(d, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSetWMProtocols(d, window, &cover.deleteWindow, 1);
    if (!cover.xwayland || cover.overrideUnderCompositor) return;
    // What the compositor reads when the window is first mapped: the output
    // it belongs to (its place and size, fixed), fullscreen there, with no
    // frame of its own.
    XSizeHints size{};
    size.flags = USPosition | USSize | PMinSize | PMaxSize;
    size.x = place.x;
    size.y = place.y;
    size.width = size.min_width = size.max_width = place.w;
    size.height = size.min_height = size.max_height = place.h;
    XSetWMNormalHints(d, window, &size);
    XWMHints wm{};
    wm.flags = InputHint;
    wm.input = True;
    XSetWMHints(d, window, &wm);
    const Atom states[] = {AtomOf(d, "_NET_WM_STATE_FULLSCREEN")};
    XChangeProperty(d, window, AtomOf(d, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 1);
    const long noFrame[5] = {2, 0, 0, 0, 0};  // decorations given: none
    const Atom motif = AtomOf(d, "_MOTIF_WM_HINTS");
    XChangeProperty(d, window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(noFrame), 5);
}

void TakeGrabs()
{
    Display* d = cover.display;
    cover.retryAt.reset();
    if (cover.windows.empty()) return;
    const ::Window on = cover.windows.front()->id;
    if (!cover.keyboard)
        cover.keyboard =
            XGrabKeyboard(d, on, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!cover.pointer)
        cover.pointer = XGrabPointer(d, on, True, PointerEvents, GrabModeAsync, GrabModeAsync, None,
                                     None, CurrentTime) == GrabSuccess;
    // Under a compositor the input is its to give: no tries again.
    if ((!cover.keyboard || !cover.pointer) && !cover.xwayland)
        cover.retryAt = NowMicros() + RetryMicros;
}

void LoseGrabs()
{
    cover.keyboard = cover.pointer = false;
    cover.retryAt = NowMicros();
}

std::unique_ptr<CoverWindow> MakeWindow(const CoverPlace& place)
{
    Display* d = cover.display;
    auto made = std::make_unique<CoverWindow>();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = cover.xwayland && !cover.overrideUnderCompositor ? False : True;
    attributes.background_pixel = BlackPixel(d, DefaultScreen(d));
    attributes.event_mask = WindowEvents;
    attributes.cursor = cover.cursorShown ? cover.arrow : cover.blank;
    const Area& a = place.window;
    made->id =
        XCreateWindow(d, cover.root, a.x, a.y, static_cast<unsigned>(a.w),
                      static_cast<unsigned>(a.h), 0, cover.depth, InputOutput, cover.visual,
                      CWOverrideRedirect | CWBackPixel | CWEventMask | CWCursor, &attributes);
    if (made->id == 0) return nullptr;
    made->place = place;
    made->at = a;
    SetProperties(made->id, a);
    made->gc = XCreateGC(d, made->id, 0, nullptr);
    made->painter.SetMasks(cover.masks);
    if (cover.im)
        made->ic = XCreateIC(cover.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                             XNClientWindow, made->id, XNFocusWindow, made->id, nullptr);
    if (made->ic) XSetICFocus(made->ic);
    XMapRaised(d, made->id);
    return made;
}

void DropWindow(CoverWindow& w)
{
    Display* d = cover.display;
    w.image.Drop(d);
    if (w.ic) XDestroyIC(w.ic);
    if (w.gc) XFreeGC(d, w.gc);
    XDestroyWindow(d, w.id);
}

void DropWindows()
{
    for (const std::unique_ptr<CoverWindow>& w : cover.windows) DropWindow(*w);
    cover.windows.clear();
}

// The windows the layout calls for, those there are kept where they can be.
void PlaceWindows(const Layout& layout)
{
    const std::vector<CoverPlace> places =
        CoverPlaces(cover.xwayland, layout.root, layout.monitors.areas, cover.origin);
    while (cover.windows.size() > places.size()) {
        DropWindow(*cover.windows.back());
        cover.windows.pop_back();
    }
    for (size_t i = 0; i < places.size(); ++i) {
        if (i == cover.windows.size()) {
            std::unique_ptr<CoverWindow> made = MakeWindow(places[i]);
            if (made) cover.windows.push_back(std::move(made));
            continue;
        }
        CoverWindow& w = *cover.windows[i];
        if (w.place == places[i]) continue;
        w.place = places[i];
        const Area& a = places[i].window;
        XMoveResizeWindow(cover.display, w.id, a.x, a.y, static_cast<unsigned>(a.w),
                          static_cast<unsigned>(a.h));
        XRaiseWindow(cover.display, w.id);
        w.fresh = true;
    }
    const State& s = Get();
    Get().monitors = LayerMonitors(layout.monitors.areas, layout.monitors.primary, cover.origin,
                                   s.bounds.w, s.bounds.h);
    // An override-redirect window is on the screen as soon as the server has
    // the map: the grabs can be taken at once.
    if (!cover.xwayland) {
        XSync(cover.display, False);
        TakeGrabs();
    }
}

// After a failure: everything of the cover made again, grabs included; not
// more often than a missing grab is tried, should the server refuse again.
void Rebuild()
{
    const uint64_t now = NowMicros();
    if (cover.rebuiltAt != 0 && now - cover.rebuiltAt < RetryMicros) {
        cover.retryAt = cover.rebuiltAt + RetryMicros;
        return;
    }
    cover.rebuiltAt = now;
    cover.broken = false;
    DropWindows();
    cover.keyboard = cover.pointer = false;
    XSync(cover.display, False);
    cover.broken = false;  // what failed on the way out
    PlaceWindows(ReadLayout());
    if (cover.windows.empty()) cover.retryAt = NowMicros() + RetryMicros;
}

// A position of the root window's as the layer's.
POINT LayerPoint(int x, int y)
{
    const POINT at{Coordinate(x - cover.origin.x), Coordinate(y - cover.origin.y)};
    return cover.windows.empty() ? at : cover.windows.front()->painter.ToLayer(at);
}

int SdlButton(unsigned button)
{
    switch (button) {
    case Button1: return SDL_BUTTON_LEFT;
    case Button2: return SDL_BUTTON_MIDDLE;
    case Button3: return SDL_BUTTON_RIGHT;
    case 8: return SDL_BUTTON_X1;
    case 9: return SDL_BUTTON_X2;
    default: return 0;  // the wheel's, which is not input to the layer
    }
}

void TakeKey(CoverWindow& w, XKeyEvent& key, std::deque<InputEvent>& out)
{
    EventTranslator& translator = Get().translator;
    const bool down = key.type == KeyPress;
    const WPARAM virtualKey = VirtualKeyForX(XLookupKeysym(&key, 0), key.keycode);
    translator.Key(down, virtualKey, (key.state & Mod1Mask) != 0, out);
    if (!down) return;
    char text[64];
    KeySym sym = NoSymbol;
    int length = 0;
    if (w.ic) {
        Status status = 0;
        length = Xutf8LookupString(w.ic, &key, text, sizeof text - 1, &sym, &status);
        if (status != XLookupChars && status != XLookupBoth) length = 0;
    } else {
        char latin1[32];
        const int got = XLookupString(&key, latin1, sizeof latin1, &sym, nullptr);
        for (int i = 0; i < got && length + 2 < static_cast<int>(sizeof text); ++i) {
            const auto c = static_cast<unsigned char>(latin1[i]);
            if (c < 0x80) {
                text[length++] = static_cast<char>(c);
            } else {
                text[length++] = static_cast<char>(0xC0 | (c >> 6));
                text[length++] = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        wipe::Bytes(latin1, sizeof latin1);
    }
    text[std::clamp(length, 0, static_cast<int>(sizeof text) - 1)] = '\0';
    // Control characters are keys, not text, as SDL's windows have it.
    const auto first = static_cast<unsigned char>(text[0]);
    if (length > 0 && first >= 0x20 && first != 0x7F) translator.Text(text, out);
    wipe::Bytes(text, sizeof text);
}

void TakeInput(CoverWindow& w, XEvent& event, std::deque<InputEvent>& out)
{
    EventTranslator& translator = Get().translator;
    switch (event.type) {
    case KeyPress:
    case KeyRelease: TakeKey(w, event.xkey, out); break;
    case ButtonPress:
    case ButtonRelease: {
        const int button = SdlButton(event.xbutton.button);
        if (button == 0) break;
        const POINT at = LayerPoint(event.xbutton.x_root, event.xbutton.y_root);
        translator.Button(event.type == ButtonPress, button, at.x, at.y, 0, out);
        break;
    }
    // The pointer entering a window (the cover mapped under it) says where it
    // is, before it moves: the place its first move is measured from.
    case EnterNotify:
    case MotionNotify: {
        // Under XWayland the pointer is the compositor's: as a window comes
        // XWayland says where it last knew the pointer, and the compositor's
        // own place comes as a jump from there, each with the pointer
        // entering. Neither is the user's move: there the moves are measured
        // from the first motion.
        if (cover.xwayland && event.type == EnterNotify) break;
        const bool enter = event.type == EnterNotify;
        const POINT at = LayerPoint(enter ? event.xcrossing.x_root : event.xmotion.x_root,
                                    enter ? event.xcrossing.y_root : event.xmotion.y_root);
        translator.Motion(at.x, at.y, out);
        break;
    }
    default: break;
    }
}

// Where the server has the window now, in root coordinates.
Area ServerPlace(CoverWindow& w, int width, int height)
{
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(cover.display, w.id, cover.root, 0, 0, &x, &y, &child);
    return Area{x, y, width, height};
}

// The window is where the server says, `at`: when that is somewhere new
// (a compositor placed it, or the frame it put it in), it shows what lies
// under it there. Returns whether it moved.
bool MovedTo(CoverWindow& w, const Area& at)
{
    if (at == w.at) return false;
    w.at = at;
    if (!cover.overrideUnderCompositor) cover.judgeAt = NowMicros() + SettleMicros;
    w.place.shown = Area{at.x - cover.origin.x, at.y - cover.origin.y, at.w, at.h};
    w.fresh = true;
    return true;
}

// What happened to one of our windows; returns whether its contents were lost.
bool TakeWindowEvent(CoverWindow& w, XEvent& event, std::deque<InputEvent>& out)
{
    Display* d = cover.display;
    const bool own = !cover.xwayland;  // nobody but us places it
    switch (event.type) {
    case Expose: w.exposed = true; return true;
    case MapNotify:
        w.mapped = true;
        if (own) XSetInputFocus(d, w.id, RevertToPointerRoot, CurrentTime);
        TakeGrabs();
        return true;
    case UnmapNotify:
        // The server let go of the grabs with it.
        w.mapped = false;
        LoseGrabs();
        XMapRaised(d, w.id);
        break;
    case ReparentNotify:
        if (own && event.xreparent.parent != cover.root) {
            const Area& a = w.place.window;
            XReparentWindow(d, w.id, cover.root, a.x, a.y);
            XMapRaised(d, w.id);
            LoseGrabs();
        } else if (!own) {
            // Its place on the screen now follows the frame's too.
            w.frame = event.xreparent.parent != cover.root ? event.xreparent.parent : 0;
            if (w.frame != 0) XSelectInput(d, w.frame, StructureNotifyMask);
        }
        break;
    case ConfigureNotify: {
        // Our own window's parent is the root, where its place is the event's.
        const XConfigureEvent& c = event.xconfigure;
        const Area at = own ? Area{c.x, c.y, c.width, c.height} : ServerPlace(w, c.width, c.height);
        if (own && at != w.place.window) {
            const Area& a = w.place.window;
            XMoveResizeWindow(d, w.id, a.x, a.y, static_cast<unsigned>(a.w),
                              static_cast<unsigned>(a.h));
            XRaiseWindow(d, w.id);
            break;
        }
        return MovedTo(w, at);
    }
    case VisibilityNotify:
        if (own && event.xvisibility.state != VisibilityUnobscured) cover.raise = true;
        break;
    case DestroyNotify: cover.broken = true; break;
    case FocusOut:
        if (event.xfocus.mode == NotifyUngrab) {
            cover.keyboard = false;
            cover.retryAt = NowMicros();
        }
        break;
    case LeaveNotify:
        if (event.xcrossing.mode == NotifyUngrab) {
            cover.pointer = false;
            cover.retryAt = NowMicros();
        }
        break;
    case ClientMessage:
        if (event.xclient.message_type == cover.protocols && event.xclient.format == 32 &&
            static_cast<Atom>(event.xclient.data.l[0]) == cover.deleteWindow)
            out.push_back(InputEvent{InputEvent::Kind::CloseRequest});
        break;
    default: TakeInput(w, event, out); break;
    }
    return false;
}

// Whether the compositor put two of the windows in one place.
bool SharedPlaces()
{
    for (size_t i = 0; i < cover.windows.size(); ++i)
        for (size_t j = i + 1; j < cover.windows.size(); ++j)
            if (cover.windows[i]->at == cover.windows[j]->at) return true;
    return false;
}

// Another window of the root's mapped, raised, restacked or brought back:
// ours goes above it again.
void TakeRootEvent(const XEvent& event)
{
    ::Window child = 0;
    switch (event.type) {
    case MapNotify: child = event.xmap.window; break;
    case ConfigureNotify:
        if (event.xconfigure.window == cover.root) {
            cover.layoutChanged = true;
            return;
        }
        child = event.xconfigure.window;
        break;
    case CirculateNotify: child = event.xcirculate.window; break;
    case ReparentNotify: child = event.xreparent.window; break;
    default: return;
    }
    if (WindowOf(child) == nullptr) cover.raise = true;
}

// The frame a compositor put one of ours in moved or changed: ours moved with
// it (its own place in the frame stays, so the server tells it nothing).
// Returns whether one of ours moved.
bool TakeFrameEvent(const XEvent& event)
{
    bool moved = false;
    if (event.type != ConfigureNotify) return false;
    for (const std::unique_ptr<CoverWindow>& w : cover.windows)
        if (w->frame != 0 && w->frame == event.xconfigure.window)
            moved |= MovedTo(*w, ServerPlace(*w, w->at.w, w->at.h));
    return moved;
}

}  // namespace

bool OpenX11Cover()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    CloseX11Cover();
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    if (visual->c_class != TrueColor || (depth != 24 && depth != 32)) {
        XCloseDisplay(d);
        return false;
    }
    cover.display = d;
    cover.root = RootWindow(d, screen);
    cover.visual = visual;
    cover.depth = depth;
    cover.masks = MasksOf(visual);
    cover.xwayland = IsXWayland(d);
    cover.origin = Origin{Get().bounds.x, Get().bounds.y};
    cover.protocols = AtomOf(d, "WM_PROTOCOLS");
    cover.deleteWindow = AtomOf(d, "WM_DELETE_WINDOW");
    int firstEvent = 0, firstError = 0;
    if (XShmQueryExtension(d) &&
        XQueryExtension(d, "MIT-SHM", &cover.shmOpcode, &firstEvent, &firstError))
        cover.share = true;
    if (XRRQueryExtension(d, &firstEvent, &firstError)) {
        cover.randrEvent = firstEvent;
        XRRSelectInput(
            d, cover.root,
            RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
    // A held key repeats as presses alone, as SDL's windows have it.
    XkbSetDetectableAutoRepeat(d, True, nullptr);
    static const char empty[1] = {0};
    const Pixmap none = XCreateBitmapFromData(d, cover.root, empty, 1, 1);
    XColor black{};
    cover.blank = XCreatePixmapCursor(d, none, none, &black, &black, 0, 0);
    XFreePixmap(d, none);
    cover.arrow = XCreateFontCursor(d, XC_left_ptr);
    XSetLocaleModifiers("");
    cover.im = XOpenIM(d, nullptr, nullptr, nullptr);
    if (!cover.xwayland) XSelectInput(d, cover.root, SubstructureNotifyMask | StructureNotifyMask);
    WatchErrors(OnError);
    PlaceWindows(ReadLayout());
    if (cover.windows.empty()) {
        CloseX11Cover();
        return false;
    }
    XFlush(d);
    return true;
}

void CloseX11Cover()
{
    Display* d = cover.display;
    if (d == nullptr) return;
    WatchErrors(nullptr);
    XUngrabPointer(d, CurrentTime);
    XUngrabKeyboard(d, CurrentTime);
    DropWindows();
    if (cover.im) XCloseIM(cover.im);
    if (cover.blank) XFreeCursor(d, cover.blank);
    if (cover.arrow) XFreeCursor(d, cover.arrow);
    XCloseDisplay(d);
    cover = Cover{};
}

bool X11CoverOpen() { return cover.display != nullptr; }

bool PresentX11Cover(const DisplayFrame& frame, const FrameChange& change, PresentStats& stats)
{
    Display* d = cover.display;
    if (d == nullptr) return false;
    const State& s = Get();
    bool shown = false;
    for (const std::unique_ptr<CoverWindow>& held : cover.windows) {
        CoverWindow& w = *held;
        const Area& part = w.place.shown;
        FrameChange c = change;
        c.top -= part.y;
        c.bottom -= part.y;
        c.convertAll = c.convertAll || w.fresh || w.unwritten;
        c.sendAll = c.sendAll || c.convertAll || w.exposed;
        const bool first = w.fresh;
        c = w.painter.Begin(frame, part, c, Get().scaleSources, s.monitors);
        w.fresh = w.exposed = false;
        // A first frame mostly of one colour is filled by the server: only the
        // rows of other colours are converted and sent now, the rest with the
        // next frame.
        if (first && !w.image.Made()) {
            if (const std::optional<pixels::MostlyOneColour> one =
                    pixels::FindOneColour(frame, part)) {
                XSetForeground(d, w.gc, w.painter.Pixel(one->index));
                XFillRectangle(d, w.id, w.gc, 0, 0, static_cast<unsigned>(part.w),
                               static_cast<unsigned>(part.h));
                c.convertAll = c.sendAll = false;
                c.top = one->top;
                c.bottom = one->bottom;
                w.unwritten = true;
            }
        } else {
            w.unwritten = false;
        }
        if (!w.image.Ensure(d, cover.visual, cover.depth, part.w, part.h, cover.share)) continue;
        const auto [top, bottom] = c.ToConvert(part.h);
        const pixels::ConvertStats took =
            w.painter.Paint(w.image.Row(top), w.image.Pitch(), part.w, top, bottom);
        stats.convertMicros += took.micros;
        stats.convertedPixels += took.pixels;
        if (c.sendAll)
            w.image.Put(d, w.id, w.gc, 0, part.h);
        else
            w.image.Put(d, w.id, w.gc, top, bottom);
        shown = true;
    }
    // The server has read the images before they are written again.
    XSync(d, False);
    return shown;
}

int X11CoverSocket() { return cover.display ? ConnectionNumber(cover.display) : -1; }

bool X11CoverHasEvents()
{
    return cover.display && XEventsQueued(cover.display, QueuedAlready) > 0;
}

bool X11CoverWork(std::deque<InputEvent>& out)
{
    Display* d = cover.display;
    if (d == nullptr) return false;
    bool lost = false;
    while (XEventsQueued(d, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (XFilterEvent(&event, None)) continue;
        if (cover.randrEvent >= 0 && (event.type == cover.randrEvent + RRScreenChangeNotify ||
                                      event.type == cover.randrEvent + RRNotify)) {
            XRRUpdateConfiguration(&event);
            cover.layoutChanged = true;
            continue;
        }
        if (CoverWindow* w = WindowOf(event.xany.window)) {
            lost |= TakeWindowEvent(*w, event, out);
            continue;
        }
        if (event.xany.window == cover.root)
            TakeRootEvent(event);
        else
            lost |= TakeFrameEvent(event);
    }
    if (cover.judgeAt && NowMicros() >= *cover.judgeAt) {
        cover.judgeAt.reset();
        if (SharedPlaces()) {
            cover.overrideUnderCompositor = true;
            cover.broken = true;
            cover.rebuiltAt = 0;
        }
    }
    if (cover.broken || (cover.retryAt && NowMicros() >= *cover.retryAt && cover.windows.empty())) {
        Rebuild();
        lost = true;
    } else if (cover.layoutChanged) {
        cover.layoutChanged = false;
        PlaceWindows(ReadLayout());
        for (const std::unique_ptr<CoverWindow>& w : cover.windows) w->fresh = true;
        out.push_back(InputEvent{InputEvent::Kind::DisplayChanged});
        lost = true;
    }
    if (cover.raise) {
        cover.raise = false;
        for (const std::unique_ptr<CoverWindow>& w : cover.windows) XRaiseWindow(d, w->id);
    }
    if (cover.retryAt && NowMicros() >= *cover.retryAt && !cover.broken) TakeGrabs();
    XFlush(d);
    return lost;
}

std::optional<uint64_t> X11CoverWorkAt()
{
    if (cover.retryAt && cover.judgeAt) return std::min(*cover.retryAt, *cover.judgeAt);
    return cover.retryAt ? cover.retryAt : cover.judgeAt;
}

void X11CoverCursor(bool shown)
{
    if (cover.display == nullptr || shown == cover.cursorShown) return;
    cover.cursorShown = shown;
    for (const std::unique_ptr<CoverWindow>& w : cover.windows)
        XDefineCursor(cover.display, w->id, shown ? cover.arrow : cover.blank);
    XFlush(cover.display);
}

void X11CoverWarp(int16_t x, int16_t y, std::deque<InputEvent>& out)
{
    if (cover.display == nullptr) return;
    X11CoverWork(out);
    XWarpPointer(cover.display, None, cover.root, 0, 0, 0, 0, cover.origin.x + x,
                 cover.origin.y + y);
    XFlush(cover.display);
}

void X11CoverBell()
{
    if (cover.display == nullptr) return;
    XBell(cover.display, 0);
    XFlush(cover.display);
}

}  // namespace sdl_backend::detail
