// The layer's top-level windows on the desktop, outside saver mode: each
// visible one in a borderless desktop window of its own, showing its own
// picture (the layer draws the frame and caption itself), at the scale of
// platform/pixels/scale.h and placed as sdl_geometry.h says. A window it owns stays
// above it (transient for it) and takes its scale, as a window placed beside
// another takes that one's. Dragging the caption is the window manager's move
// (SDL's hit test; without a manager nothing would move it, so the caption's
// clicks go to the layer as before); where the desktop puts a window is
// reported to the layer, as the desktop's focus is. When the layer's active
// window changes, its desktop window is raised and given the focus; the
// stacking follows the layer's.
#include <algorithm>

#include "platform/backends/sdl/sdl_geometry.h"
#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/backends/sdl/wayland/wayland_cover.h"
#include "platform/code_page.h"

namespace sdl_backend::detail {

namespace {

constexpr uint64_t DragCheckMicros = 30000;

bool Shows(const FrameWindow& window)
{
    return window.place.right > window.place.left && window.place.bottom > window.place.top;
}

std::string TitleOf(const FrameWindow& window)
{
    return code_page::ToUtf8(window.title.empty() ? "Orvane" : window.title);
}

DesktopWindow* Find(uint32_t id)
{
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop)
        if (window && window->shown.id == id) return window.get();
    if (Get().desk.placing)
        for (const std::unique_ptr<DesktopWindow>& window : *Get().desk.placing)
            if (window->shown.id == id) return window.get();
    return nullptr;
}

// Between the server's coordinates and the screen's.
Area ToServer(Area area)
{
    area.x += Get().bounds.x;
    area.y += Get().bounds.y;
    return area;
}
Area ToScreen(Area area)
{
    area.x -= Get().bounds.x;
    area.y -= Get().bounds.y;
    return area;
}

// The window its desktop window is placed from, and takes its scale from:
// its owner, or the window it was put beside.
const DesktopWindow* Reference(const FrameWindow& window)
{
    if (window.owner != 0) return Find(window.owner);
    return window.placed == Placed::Beside ? Find(window.beside) : nullptr;
}

int ScaleOf(const FrameWindow& window)
{
    const int own = DesktopScale(window.place);
    const DesktopWindow* reference = Reference(window);
    return reference ? std::min(own, reference->scale) : own;
}

// Where the desktop window of a layer window at `scale` goes, placed afresh
// (screen pixels).
Area PlaceAfresh(const FrameWindow& window, int scale)
{
    PlacedFrom from;
    from.monitor = MonitorOf(window.place);
    if (const DesktopWindow* owner = window.owner != 0 ? Find(window.owner) : nullptr) {
        const Area at = ToScreen(owner->desktop);
        from.owner = Anchor{POINT{owner->shown.place.left, owner->shown.place.top}, at.x, at.y};
        if (window.placed != Placed::Centred) from.monitor = MonitorOf(RectOf(at));
    }
    if (const DesktopWindow* beside =
            window.placed == Placed::Beside ? Find(window.beside) : nullptr) {
        from.beside = ToScreen(beside->desktop);
        from.besideMonitor = MonitorOf(RectOf(*from.beside));
    }
    return FirstArea(window, scale, from);
}

// The anchor of a desktop window at `at` (screen pixels) for the layer's `place`.
Anchor AnchorOf(const RECT& place, const Area& at)
{
    return Anchor{POINT{place.left, place.top}, at.x, at.y};
}

SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* point, void* data)
{
    const auto* window = static_cast<const DesktopWindow*>(data);
    return InDragArea(window->shown, point->x, point->y, window->scale) ? SDL_HITTEST_DRAGGABLE
                                                                        : SDL_HITTEST_NORMAL;
}

void Drop(DesktopWindow& window)
{
    if (Get().desk.dragged == window.window) Get().desk.dragged = nullptr;
    window.presenter.reset();
    SDL_DestroyWindow(window.window);
}

// A dialog of a fixed size, above the window it belongs to: so a tiling
// manager or compositor floats it. Its size is its least and its most (on
// X11 SDL says so itself; on Wayland only once the window is shown), and
// while it changes between two sizes the bounds take in both.
void KeepSize(SDL_Window* window, int w, int h)
{
    int oldW = 0, oldH = 0;
    SDL_GetWindowMaximumSize(window, &oldW, &oldH);
    if (oldW > 0 && oldH > 0 && (oldW != w || oldH != h)) {
        SDL_SetWindowMaximumSize(window, std::max(oldW, w), std::max(oldH, h));
        SDL_SetWindowMinimumSize(window, std::min(oldW, w), std::min(oldH, h));
        SDL_SetWindowSize(window, w, h);
    }
    SDL_SetWindowMinimumSize(window, w, h);
    SDL_SetWindowMaximumSize(window, w, h);
}

// What it belongs to: a window of ours, or another program's that owns it.
void BelongTo(SDL_Window* window, const DesktopWindow* reference, uint64_t other)
{
    if (reference)
        SDL_SetWindowModalFor(window, reference->window);
    else if (other != 0)
        SetTransientFor(window, other);
}

std::unique_ptr<DesktopWindow> Make(const FrameWindow& window)
{
    auto made = std::make_unique<DesktopWindow>();
    made->shown = window;
    made->scale = ScaleOf(window);
    const Area at = PlaceAfresh(window, made->scale);
    made->anchor = AnchorOf(window.place, at);
    made->desktop = ToServer(at);
    made->title = TitleOf(window);
    // Hidden until it knows what it is.
    // A drop-down is shown where it is and takes no focus; the rest are
    // dialogs. (SDL's Wayland driver makes a popup menu a popup the
    // compositor refuses: there a drop-down is a window of its own, which
    // the compositor places.)
    const bool dropDown = window.placed == Placed::DropDown;
    const Uint32 popup = dropDown && !OnWayland() ? SDL_WINDOW_POPUP_MENU : 0;
    made->window = SDL_CreateWindow(made->title.c_str(), made->desktop.x, made->desktop.y,
                                    made->desktop.w, made->desktop.h,
                                    SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | popup |
                                        (dropDown ? SDL_WINDOW_SKIP_TASKBAR : 0));
    if (!made->window) {
        Report(std::string("cannot create a window: ") + SDL_GetError());
        return nullptr;
    }
    made->sdlId = SDL_GetWindowID(made->window);
    SetWindowIcon(made->window);
    const DesktopWindow* reference = Reference(window);
    // A window manager reads what it is as it maps it; a compositor, on the
    // window once it is shown.
    BelongTo(made->window, reference, window.desktopOwner);
    if (dropDown) {
        KeepOutOfManagersHands(made->window);
    } else {
        MarkAsDialog(made->window);
        if (HasWindowManager(made->window)) SDL_SetWindowHitTest(made->window, HitTest, made.get());
    }
    made->presenter = OpenPresenter(made->window, false);
    // SDL gives a window it shows the keyboard where no manager runs; the
    // keys stay with the window a drop-down belongs to.
    if (!dropDown || !ShowWithoutFocus(made->window)) SDL_ShowWindow(made->window);
    BelongTo(made->window, reference, window.desktopOwner);
    if (!dropDown) KeepSize(made->window, made->desktop.w, made->desktop.h);
    return made;
}

// Follows the layer's window: its place (unless the frame is older than the
// place the desktop last gave it), size and title.
bool Follow(DesktopWindow& window, const FrameWindow& wanted, uint64_t frameNumber)
{
    const RECT was = window.shown.place;
    const RECT place = wanted.place;
    if (wanted.title != window.shown.title) {
        window.title = TitleOf(wanted);
        SDL_SetWindowTitle(window.window, window.title.c_str());
    }
    window.shown = wanted;
    window.shown.place = was;
    if (frameNumber <= window.movedAtFrame || SamePlace(place, was)) return false;
    const bool sized = place.right - place.left != was.right - was.left ||
                       place.bottom - place.top != was.bottom - was.top;
    if (sized) window.scale = ScaleOf(wanted);
    // Moved as the layer moved it, or placed afresh as the layer placed it.
    const Area at = ToServer(sized || wanted.placed != Placed::AtPlace
                                 ? PlaceAfresh(wanted, window.scale)
                                 : FollowedArea(place, window.scale, window.anchor,
                                                MonitorOf(RectOf(ToScreen(window.desktop)))));
    if (sized) KeepSize(window.window, at.w, at.h);
    if (at.x != window.desktop.x || at.y != window.desktop.y)
        SDL_SetWindowPosition(window.window, at.x, at.y);
    window.desktop = at;
    window.anchor = AnchorOf(place, ToScreen(at));
    window.shown.place = place;
    window.fresh = window.fresh || sized;
    return true;
}

std::vector<uint32_t> Order()
{
    std::vector<uint32_t> ids;
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop)
        ids.push_back(window->shown.id);
    return ids;
}

uint32_t ActiveOf(const DisplayFrame& frame)
{
    for (const FrameWindow& window : frame.windows)
        if (window.active && Shows(window)) return window.id;
    return 0;
}

}  // namespace

bool DesktopWindowsDiffer(const DisplayFrame& frame, uint64_t frameNumber)
{
    const State& s = Get();
    size_t shown = 0;
    for (const FrameWindow& window : frame.windows) {
        if (!Shows(window)) continue;
        if (shown >= s.desktop.size() || s.desktop[shown]->shown.id != window.id) return true;
        const DesktopWindow& desktop = *s.desktop[shown];
        if (window.title != desktop.shown.title) return true;
        if (frameNumber > desktop.movedAtFrame && !SamePlace(window.place, desktop.shown.place))
            return true;
        ++shown;
    }
    return shown != s.desktop.size() || ActiveOf(frame) != Get().desk.active || Get().desk.refocus;
}

bool PlaceDesktopWindows(const DisplayFrame& frame, uint64_t frameNumber)
{
    State& s = Get();
    bool reshaped = false;
    std::vector<std::unique_ptr<DesktopWindow>> placed;
    Get().desk.placing = &placed;
    for (const FrameWindow& window : frame.windows) {
        if (!Shows(window)) continue;
        auto kept = std::find_if(s.desktop.begin(), s.desktop.end(),
                                 [&](const auto& d) { return d && d->shown.id == window.id; });
        if (kept != s.desktop.end()) {
            reshaped |= Follow(**kept, window, frameNumber);
            placed.push_back(std::move(*kept));
            continue;
        }
        // Its owner is below it, so placed already.
        if (std::unique_ptr<DesktopWindow> made = Make(window)) {
            reshaped = true;
            placed.push_back(std::move(made));
        }
    }
    Get().desk.placing = nullptr;
    for (std::unique_ptr<DesktopWindow>& gone : s.desktop) {
        if (!gone) continue;
        Drop(*gone);
        reshaped = true;
    }
    s.desktop = std::move(placed);
    // The stacking follows the layer's, from the first window out of place up.
    const std::vector<uint32_t> order = Order();
    if (order != Get().desk.order) {
        size_t first = 0;
        while (first < order.size() && first < Get().desk.order.size() &&
               order[first] == Get().desk.order[first])
            ++first;
        for (size_t i = first; i < s.desktop.size(); ++i) RaiseWithoutFocus(s.desktop[i]->window);
        Get().desk.order = order;
    }
    // Once for each change of the layer's active window, and once when the
    // desktop focused another (a window the layer keeps disabled behind its
    // dialog): the user may choose another window meanwhile, reported back
    // as input.
    const uint32_t active = ActiveOf(frame);
    if (active != Get().desk.active || Get().desk.refocus) {
        Get().desk.active = active;
        Get().desk.refocus = false;
        DesktopWindow* window = Find(active);
        if (window && SDL_GetKeyboardFocus() != window->window) {
            SDL_RaiseWindow(window->window);
            // Without a manager nothing else gives the focus; a manager may
            // hold back the request of a program the user did not just touch.
            SDL_SetWindowInputFocus(window->window);
        }
    }
    return reshaped;
}

void DropDesktopWindows()
{
    for (std::unique_ptr<DesktopWindow>& window : Get().desktop) Drop(*window);
    Get().desktop.clear();
    Get().desk = DesktopState{};
}

DesktopWindow* DesktopWindowOf(Uint32 sdlId)
{
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop)
        if (window->sdlId == sdlId) return window.get();
    return nullptr;
}

std::optional<uint64_t> DesktopWorkAt()
{
    return Get().desk.dragged ? std::optional(Get().desk.checkAt) : std::nullopt;
}

void DoDesktopWork()
{
    if (!Get().desk.dragged || NowMicros() < Get().desk.checkAt) return;
    // A manager that takes the pointer for the move after the button went up
    // (a quick click on the caption) would move the window with no button
    // held until the next click: once no button is held, the move is called
    // off. A move that ended with its release has heard of it first.
    if (AnyButtonHeld(Get().desk.dragged)) {
        Get().desk.checkAt = NowMicros() + DragCheckMicros;
        return;
    }
    CancelMove(Get().desk.dragged);
    Get().desk.dragged = nullptr;
}

DesktopWindow* DesktopWindowUnderPointer()
{
    SDL_Window* focus = SDL_GetMouseFocus();
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop)
        if (window->window == focus) return window.get();
    return nullptr;
}

void DesktopWindowEvent(const SDL_WindowEvent& event, std::deque<InputEvent>& out)
{
    DesktopWindow* window = DesktopWindowOf(event.windowID);
    if (!window) return;
    if (event.event == SDL_WINDOWEVENT_HIT_TEST) {
        Get().desk.dragged = window->window;
        Get().desk.checkAt = NowMicros();
    }
    // A drop-down leaves the focus with the window it belongs to.
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED && window->shown.id != Get().desk.active &&
        window->shown.placed != Placed::DropDown) {
        InputEvent focused{InputEvent::Kind::WindowFocused};
        focused.window = window->shown.id;
        out.push_back(focused);
        Get().desk.refocus = true;
        return;
    }
    if (event.event != SDL_WINDOWEVENT_MOVED) return;
    if (event.data1 == window->desktop.x && event.data2 == window->desktop.y) return;
    window->desktop.x = event.data1;
    window->desktop.y = event.data2;
    const Area at = ToScreen(window->desktop);
    RECT& place = window->shown.place;
    const POINT corner = LayerCornerAt(at.x, at.y, window->anchor, window->scale);
    window->anchor = AnchorOf(RECT{corner.x, corner.y, 0, 0}, at);
    if (corner.x == place.left && corner.y == place.top) return;
    place = RECT{corner.x, corner.y, static_cast<int16_t>(corner.x + place.right - place.left),
                 static_cast<int16_t>(corner.y + place.bottom - place.top)};
    // Frames made before the layer hears of it have the window where it was.
    window->movedAtFrame = FrameNumber();
    InputEvent moved{InputEvent::Kind::WindowMoved};
    moved.window = window->shown.id;
    moved.x = corner.x;
    moved.y = corner.y;
    out.push_back(moved);
}

void NoteDesktopPictures(const DisplayFrame& frame)
{
    for (const FrameWindow& shown : frame.windows) {
        DesktopWindow* window = Find(shown.id);
        if (window) window->changed.Add({shown.changedTop, shown.changedBottom});
    }
}

bool DesktopPicturesWaiting()
{
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop)
        if (!window->changed.Empty()) return true;
    return false;
}

bool PresentDesktopWindows(const DisplayFrame& frame, bool all, PresentStats& stats)
{
    bool shown = false;
    for (const std::unique_ptr<DesktopWindow>& window : Get().desktop) {
        const RECT& place = window->shown.place;
        if (!window->shown.pixels) continue;
        FrameChange change;
        change.convertAll = all || window->fresh;
        change.sendAll = change.convertAll || window->exposed;
        change.top = window->changed.top;
        change.bottom = window->changed.bottom;
        if (!change.sendAll && change.bottom <= change.top) continue;
        window->fresh = window->exposed = false;
        window->changed = {};
        // The window's own picture, seen through the frame's palette.
        DisplayFrame own;
        own.width = static_cast<int16_t>(place.right - place.left);
        own.height = static_cast<int16_t>(place.bottom - place.top);
        own.pixels = window->shown.pixels;
        own.palette = frame.palette;
        shown |= PresentFrame(*window->presenter, window->window, Area{0, 0, own.width, own.height},
                              window->scale, own, change, stats);
    }
    return shown;
}

}  // namespace sdl_backend::detail
