// Window classes and windows: creation, destruction, the stacking of top-level
// windows, showing, moving, text, enabling, invalid windows and the default
// window procedure.
//
// Destruction goes parent first: WM_DESTROY reaches a window before its
// children (and the windows it owns are destroyed before it), so a procedure
// can still talk to its children while it handles WM_DESTROY.
#include <strings.h>
#include <algorithm>
#include <cstring>

#include "platform/drawing/gdi.h"
#include "platform/layer_record.h"
#include "platform/windows/timers.h"
#include "platform/windows/window_internal.h"

namespace wm {

// Returns a reference into the layer's record, so every caller works on the same tables. The
// window table is a vector that NewRecord may grow, which leaves any WindowRecord pointer or
// reference taken earlier dangling; look the handle up again after anything that can create a
// window, including a message sent to a procedure.
State& S() { return platform::layer.windows; }

// Raises the count that TopLevelVersion hands out. A change to a window's existence, visibility,
// order, place, text or enabled state is followed by a call here, so a reader that kept an older
// count can tell that its view is out of date.
void TopLevelChanged() { ++platform::layer.windows.topLevelVersion; }

// Finds windows that are still being destroyed too, which is what lets WM_DESTROY reach them; use
// FindAlive to leave those out. Null for 0, a handle past the table or a free slot.
WindowRecord* Find(HWND window)
{
    State& s = S();
    // The desktop's record is refilled at each lookup, so its rectangle follows the display's
    // present size. The table must already reach this slot.
    if (window == DesktopHandle) {
        WindowRecord& desktop = s.windows[DesktopHandle];
        desktop.used = true;
        desktop.visible = true;
        desktop.rect = RECT{0, 0, display::Width(), display::Height()};
    }
    if (window == 0 || window >= s.windows.size() || !s.windows[window].used) return nullptr;
    return &s.windows[window];
}

WindowRecord* FindAlive(HWND window)
{
    WindowRecord* record = Find(window);
    return record != nullptr && !record->destroying ? record : nullptr;
}

bool IsTopLevel(const WindowRecord& record) { return record.parent == 0; }

// A child's rectangle is kept relative to its parent, so each ancestor's corner is added on the
// way up: a child at left 10 in a top-level window at left 100 gives 110. An unknown handle gives
// an empty rectangle.
RECT ScreenRect(HWND window)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr) return RECT{};
    RECT rect = record->rect;
    for (HWND up = record->parent; up != 0;) {
        const WindowRecord* parent = Find(up);
        if (parent == nullptr) break;
        rect.left = static_cast<int16_t>(rect.left + parent->rect.left);
        rect.right = static_cast<int16_t>(rect.right + parent->rect.left);
        rect.top = static_cast<int16_t>(rect.top + parent->rect.top);
        rect.bottom = static_cast<int16_t>(rect.bottom + parent->rect.top);
        up = parent->parent;
    }
    return rect;
}

// One hidden ancestor hides everything inside it. The walk follows parents and not owners, so a
// popup does not count as hidden because its owner is.
bool ShownOnScreen(HWND window)
{
    for (const WindowRecord* record = Find(window); record != nullptr;
         record = record->parent != 0 ? Find(record->parent) : nullptr) {
        if (!record->visible) return false;
        if (record->parent == 0) return true;
    }
    return false;
}

// As ShownOnScreen, but for the enabled flag, and through FindAlive: a window that is being
// destroyed, or lies inside one, takes no input.
bool AcceptsInput(HWND window)
{
    for (const WindowRecord* record = FindAlive(window); record != nullptr;
         record = record->parent != 0 ? FindAlive(record->parent) : nullptr) {
        if (!record->enabled) return false;
        if (record->parent == 0) return true;
    }
    return false;
}

// A window counts as within itself. Handle 0 is within nothing, so callers can pass the focus, the
// capture or the active window without first checking that there is one.
bool IsWithin(HWND window, HWND ancestor)
{
    if (ancestor == 0) return false;
    for (HWND w = window; w != 0;) {
        if (w == ancestor) return true;
        const WindowRecord* record = Find(w);
        if (record == nullptr) return false;
        w = record->parent;
    }
    return false;
}

void Invalidate(HWND window, bool erase)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || window == DesktopHandle) return;
    // invalidCount counts windows and not requests, so it rises only when the mark goes from clear
    // to set; Validate lowers it the same way.
    if (!record->invalid) ++S().invalidCount;
    record->invalid = true;
    // A request to erase stays until the window is validated, even when a later call does not ask
    // for it.
    record->erase = record->erase || erase;
    // Children are drawn over by their parent's painting, so they paint again after it.
    const std::vector<HWND> children = record->children;
    for (HWND child : children) Invalidate(child, erase);
}

// Clears this window alone; its children keep their marks. It uses Find so that FreeRecords can
// still correct the count for windows marked as destroying.
void Validate(HWND window)
{
    WindowRecord* record = Find(window);
    if (record == nullptr || !record->invalid) return;
    record->invalid = false;
    record->erase = false;
    --S().invalidCount;
}

namespace {

// A window is in the top band when it, or any window up its chain of owners, has WS_EX_TOPMOST; a
// plain dialog owned by a topmost window therefore stays in the band with it.
bool InTopBand(HWND window)
{
    for (const WindowRecord* record = Find(window); record != nullptr;
         record = record->owner != 0 ? Find(record->owner) : nullptr) {
        if ((record->exStyle & WS_EX_TOPMOST) != 0) return true;
    }
    return false;
}

// The stacking list runs from bottom to top, with the top band as one block at its end. With T
// topmost, raising A in [A, B, T] gives [B, A, T]. This changes the list alone; the display learns
// of it through UpdateStacking.
void PlaceOnTop(HWND window)
{
    TopLevelChanged();
    std::vector<HWND>& stacking = S().stacking;
    std::erase(stacking, window);
    if (InTopBand(window)) {
        stacking.push_back(window);
    } else {
        // Below the first window of the top band.
        auto it = std::find_if(stacking.begin(), stacking.end(), InTopBand);
        stacking.insert(it, window);
    }
    // The windows it owns stay above it.
    const std::vector<HWND> all = stacking;
    // The walk uses a copy because the recursion reorders the list itself. If A owns P, raising A
    // in [A, P, B] first gives [P, B, A], and the recursive call then gives [B, A, P].
    for (HWND other : all) {
        const WindowRecord* record = Find(other);
        if (record != nullptr && record->owner == window) PlaceOnTop(other);
    }
}

}  // namespace

void BringToTop(HWND window)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr || !IsTopLevel(*record) || window == DesktopHandle) return;
    PlaceOnTop(window);
    UpdateStacking();
}

// Gives the display the surfaces of visible windows, bottom first. Hidden windows keep their place
// in the list, and windows without a surface are passed over.
void UpdateStacking()
{
    std::vector<display::SurfaceId> shown;
    for (HWND window : S().stacking) {
        const WindowRecord* record = Find(window);
        if (record != nullptr && record->visible && record->surface != 0) {
            shown.push_back(record->surface);
        }
    }
    display::SetStacking(shown);
}

}  // namespace wm

using namespace wm;

namespace {

// Class names match without regard to case. The result is an index into the class table, or -1 for
// no name or no match.
int FindClass(const char* name)
{
    if (name == nullptr) return -1;
    const std::vector<ClassRecord>& classes = S().classes;
    for (size_t i = 0; i < classes.size(); ++i) {
        if (strcasecmp(classes[i].name.c_str(), name) == 0) return static_cast<int>(i);
    }
    return -1;
}

// Takes the lowest free slot before growing the table, so a new window can get the handle of a
// dead one. Returns 0 when no slot is left. Growing may move the records, so pointers from Find
// must not be kept across this call.
HWND NewRecord(WindowRecord record)
{
    std::vector<WindowRecord>& windows = S().windows;
    // Handles are reused; the display tells windows apart by a number that is not.
    record.serial = ++S().lastSerial;
    TopLevelChanged();
    for (size_t i = DesktopHandle + 1; i < windows.size(); ++i) {
        if (!windows[i].used) {
            windows[i] = std::move(record);
            return static_cast<HWND>(i);
        }
    }
    // With at most 0xFFFF entries before the push, the highest index given is 0xFFFF; beyond that
    // the window is refused.
    if (windows.size() > 0xFFFF) return 0;
    windows.push_back(std::move(record));
    return static_cast<HWND>(windows.size() - 1);
}

}  // namespace

namespace wm {
// Gives the same handle for the same desktopWindow as long as its record is in use. A new record
// gets no surface and no place in the stacking, so it is not drawn or raised; the result is 0 when
// the table is full.
HWND StandInFor(uint64_t desktopWindow)
{
    const std::vector<WindowRecord>& windows = S().windows;
    for (size_t i = DesktopHandle + 1; i < windows.size(); ++i) {
        if (windows[i].used && windows[i].desktopWindow == desktopWindow)
            return static_cast<HWND>(i);
    }
    WindowRecord record;
    record.used = true;
    record.style = WS_POPUP;
    record.desktopWindow = desktopWindow;
    return NewRecord(std::move(record));
}
}  // namespace wm

namespace {

// Values outside the 16-bit range stick at its ends instead of wrapping: 40000 becomes 32767.
int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// The window must exist, as the lookup is not checked here. Its rectangle is used directly as the
// surface's place, which holds for top-level windows, whose rectangles are in screen coordinates.
void MakeSurface(HWND window)
{
    WindowRecord* record = Find(window);
    const RECT& r = record->rect;
    record->surface = display::CreateSurface(r.left, r.top, static_cast<int16_t>(r.right - r.left),
                                             static_cast<int16_t>(r.bottom - r.top));
}

// Forgets the windows (the list holds a window and everything inside it);
// nothing is sent.
void FreeRecords(const std::vector<HWND>& subtree)
{
    State& s = S();
    // CollectSubtree lists a parent before its children, so going backwards frees the children
    // first, while the parent's record is still there to be unlinked from.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        const HWND window = *it;
        WindowRecord* record = Find(window);
        if (record == nullptr) continue;
        timers::RemoveAll(window);
        ForgetWindow(window);
        DropPostedFor(window);
        // Must come before the record is reset: resetting an invalid window without this would
        // leave invalidCount too high for good.
        Validate(window);
        if (record->surface != 0) display::DestroySurface(record->surface);
        if (record->parent != 0) {
            if (WindowRecord* parent = Find(record->parent)) std::erase(parent->children, window);
        }
        std::erase(s.stacking, window);
        *record = WindowRecord{};
    }
    TopLevelChanged();
    UpdateStacking();
}

// Lists the window first and then its descendants, each parent ahead of its children. Destruction
// and painting both rely on that order.
void CollectSubtree(HWND window, std::vector<HWND>& out)
{
    out.push_back(window);
    const WindowRecord* record = Find(window);
    if (record == nullptr) return;
    for (HWND child : record->children) CollectSubtree(child, out);
}

// Sends no message; ShowWindow does that. The WS_VISIBLE bit is kept in step with the flag, and a
// top-level window that appears is also raised, whether or not it is then activated.
void SetVisible(HWND window, bool visible)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || record->visible == visible) return;
    record->visible = visible;
    TopLevelChanged();
    if (visible)
        record->style |= WS_VISIBLE;
    else
        record->style &= ~WS_VISIBLE;
    if (visible) {
        Invalidate(window, true);
    } else if (record->parent != 0) {
        Invalidate(record->parent, true);  // what it covered shows again
    }
    if (IsTopLevel(*record)) {
        if (visible) PlaceOnTop(window);
        UpdateStacking();
    }
}

// Hides a window that is leaving the screen and moves activation off it.
void Leave(HWND window)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr) return;
    if (IsWithin(S().active, window) || (IsTopLevel(*record) && S().active == window)) {
        Activate(NextToActivate(window), true);
    }
    if (IsWithin(S().focus, window)) ChangeFocus(0);
}

}  // namespace

HWND GetDesktopWindow() { return DesktopHandle; }

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (Find(window) == nullptr || rect == nullptr) return FALSE;
    *rect = ScreenRect(window);
    return TRUE;
}

// The layer's windows have no frame of their own: the client area is the whole window, moved to
// start at 0, 0.
BOOL GetClientRect(HWND window, RECT* rect)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr || rect == nullptr) return FALSE;
    *rect = RECT{0, 0, static_cast<int16_t>(record->rect.right - record->rect.left),
                 static_cast<int16_t>(record->rect.bottom - record->rect.top)};
    return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr ? TRUE : FALSE; }

// Calls the procedure directly and returns when it does. Works for a window being destroyed; a
// dead handle or a window without a procedure gives 0.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr || record->procedure == nullptr) return 0;
    // The record is not touched after this call, since the procedure may have destroyed the window
    // or made the table grow.
    const LRESULT result = record->procedure(window, message, wParam, lParam);
    // A procedure may keep a text of its own.
    if (message == WM_SETTEXT) TopLevelChanged();
    return result;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = Find(window);
    if (record == nullptr) return 0;
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_ERASEBKGND: {
        const HBRUSH brush =
            record->classIndex >= 0 ? S().classes[record->classIndex].info.hbrBackground : 0;
        // The result 0 says that nothing was erased, either for want of a class brush or because
        // the message carried no drawing context.
        if (brush == 0 || wParam == 0) return 0;
        RECT client{};
        GetClientRect(window, &client);
        FillRect(static_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PAINT: Validate(window); return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_SETCURSOR: {
        // The class's cursor over the client area; the arrow over a window
        // that takes no input.
        const WORD hit = LOWORD(static_cast<DWORD>(lParam));
        HANDLE cursor = 0;
        if (hit == HTCLIENT && record->classIndex >= 0)
            cursor = S().classes[record->classIndex].info.hCursor;
        else if (hit == HTERROR)
            cursor = LoadCursor(0, IDC_ARROW);
        if (cursor == 0) return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    case WM_SYSCOMMAND:
        // The low four bits of the command are ignored, so 0xF063 still closes. It sends WM_CLOSE
        // rather than destroying the window, so that the procedure can decline.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DISPLAYCLOSE:
        // The active window may be another than the one that got the message, such as a dialog in
        // front of it. With none active the request is dropped.
        if (const HWND active = S().active; active != 0)
            SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SETTEXT: {
        const char* text = static_cast<const char*>(ParamAddress(lParam));
        record->text = text != nullptr ? text : "";
        TopLevelChanged();
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = static_cast<char*>(ParamAddress(lParam));
        if (buffer == nullptr || wParam == 0) return 0;
        // One place is kept for the final NUL: with a capacity of 4, the text "Hello" gives "Hel"
        // and the result 3. The check for 0 above keeps the subtraction from wrapping.
        const size_t length = std::min<size_t>(record->text.size(), wParam - 1u);
        std::memcpy(buffer, record->text.data(), length);
        buffer[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(record->text.size());
    default: return 0;
    }
}

// Refuses a missing or empty name and one already registered, in whatever case it is written.
BOOL RegisterClass(const WNDCLASS* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpszClassName[0] == '\0' || FindClass(windowClass->lpszClassName) >= 0) {
        return FALSE;
    }
    ClassRecord record{windowClass->lpszClassName, *windowClass};
    record.info.lpszClassName = nullptr;  // the caller's string may not outlive the class
    record.info.lpszMenuName = nullptr;
    // Classes are added at the end, so the indices that windows already hold stay right.
    S().classes.push_back(std::move(record));
    return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* creationData)
{
    const int classIndex = FindClass(className);
    if (classIndex < 0) return 0;
    WindowRecord record;
    record.used = true;
    record.classIndex = classIndex;
    record.procedure = S().classes[classIndex].info.lpfnWndProc;
    // The window starts hidden even when WS_VISIBLE was asked for; ShowWindow shows it at the end,
    // after WM_CREATE has been handled.
    record.style = style & ~WS_VISIBLE;
    record.exStyle = exStyle;
    record.instance = instance;
    record.text = title != nullptr ? title : "";
    record.enabled = (style & WS_DISABLED) == 0;
    // A negative size counts as 0, and the far edges are clamped on their own: x 32000 with width
    // 1000 ends at 32767, so the window is 767 wide.
    record.rect = RECT{Clamp16(x), Clamp16(y), Clamp16(x + std::max(width, 0)),
                       Clamp16(y + std::max(height, 0))};
    // The desktop as parent means no parent. A WS_CHILD window is then refused by the check below,
    // and a popup has no owner.
    if (parent == DesktopHandle) parent = 0;
    if ((style & WS_CHILD) != 0) {
        if (FindAlive(parent) == nullptr) return 0;
        record.parent = parent;
        record.id = menu;
    } else if (parent != 0) {
        if (FindAlive(parent) == nullptr) return 0;
        // An owner is a top-level window: a popup made with a child as its parent belongs to the
        // window that contains the child.
        record.owner = window_table::TopLevelOf(parent);
    }
    const HWND window = NewRecord(std::move(record));
    if (window == 0) return 0;
    // Looked up by handle because the record was moved into the table. The reference is not used
    // once WM_CREATE has been sent.
    const WindowRecord& made = *Find(window);
    if (made.parent != 0) {
        Find(made.parent)->children.push_back(window);
    } else {
        // Only a top-level window gets a surface here; its children draw on that same surface
        // through GetDrawTarget.
        MakeSurface(window);
        PlaceOnTop(window);
    }

    CREATESTRUCT create{creationData,
                        instance,
                        menu,
                        parent,
                        static_cast<int16_t>(made.rect.bottom - made.rect.top),
                        static_cast<int16_t>(made.rect.right - made.rect.left),
                        made.rect.top,
                        made.rect.left,
                        static_cast<LONG>(style),
                        title,
                        className,
                        exStyle};
    // The AddressParam lives until the end of this statement, so its token is good for as long as
    // the procedure runs and no longer.
    const LRESULT created = SendMessage(window, WM_CREATE, 0, AddressParam(&create));
    if (created == -1) {
        DestroyWindow(window);
        return 0;
    }
    if (FindAlive(window) == nullptr) return 0;  // it destroyed itself
    if ((style & WS_VISIBLE) != 0) ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

BOOL DestroyWindow(HWND window)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || window == DesktopHandle) return FALSE;
    std::vector<HWND> subtree;
    CollectSubtree(window, subtree);
    // The whole subtree is marked before any message goes out. From here FindAlive refuses these
    // windows, so a procedure that calls DestroyWindow again from its handler gets FALSE instead
    // of starting over.
    for (HWND w : subtree) Find(w)->destroying = true;
    // It has no text for anyone now.
    TopLevelChanged();

    if (IsTopLevel(*record)) {
        // A copy, since destroying an owned window takes it and its own popups out of the list.
        // Each handle is looked up again for the same reason.
        const std::vector<HWND> stacking = S().stacking;
        for (HWND other : stacking) {
            const WindowRecord* o = Find(other);
            if (o != nullptr && o->owner == window) DestroyWindow(other);
        }
    }
    Leave(window);
    // Procedures have run since the first lookup and may have made windows, which can move the
    // records.
    record = Find(window);
    // Done by hand because SetVisible goes through FindAlive and would do nothing for a window
    // already marked. No WM_SHOWWINDOW is sent on this path.
    if (record->visible) {
        record->visible = false;
        TopLevelChanged();
        if (record->parent != 0) Invalidate(record->parent, true);
        UpdateStacking();
    }
    if (S().capture != 0 && IsWithin(S().capture, window)) S().capture = 0;
    // The records are freed only after the last of these messages, so a parent handling WM_DESTROY
    // can still read from and send to its children.
    for (HWND w : subtree) SendMessage(w, WM_DESTROY, 0, 0);
    FreeRecords(subtree);
    return TRUE;
}

// The result tells whether the window was visible before, not whether the call worked. Any command
// other than SW_HIDE shows the window.
BOOL ShowWindow(HWND window, int command)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || window == DesktopHandle) return FALSE;
    const BOOL wasVisible = record->visible ? TRUE : FALSE;
    const bool show = command != SW_HIDE;
    if (show != record->visible) {
        if (!show) Leave(window);
        // Leaving can run procedures, and one of them may have destroyed the window.
        if (FindAlive(window) == nullptr) return wasVisible;
        // Sent before the flag changes, so a procedure that asks during this message still sees
        // the old state.
        SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        SetVisible(window, show);
    }
    record = FindAlive(window);
    // Reached for a window that was already visible too, so showing it again activates it. A
    // disabled window is shown without being activated.
    if (show && command != SW_SHOWNA && record != nullptr && IsTopLevel(*record) &&
        record->enabled) {
        Activate(window, false);
    }
    return wasVisible;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || window == DesktopHandle) return FALSE;
    const RECT old = record->rect;
    const RECT rect{Clamp16(x), Clamp16(y), Clamp16(x + std::max(width, 0)),
                    Clamp16(y + std::max(height, 0))};
    record->rect = rect;
    // Going from 10..110 to 20..120 is a move without a new size; going to 10..150 is a new size
    // without a move. Each kind sends its own message, and an unchanged rectangle sends none.
    const bool moved = rect.left != old.left || rect.top != old.top;
    const bool sized = rect.right - rect.left != old.right - old.left ||
                       rect.bottom - rect.top != old.bottom - old.top;
    if (moved || sized) {
        TopLevelChanged();
        // An explicit new place or size ends what SetPlacement had recorded.
        record->placed = Placed::AtPlace;
        record->beside = 0;
    }
    if (record->surface != 0) {
        display::PlaceSurface(record->surface, rect.left, rect.top,
                              static_cast<int16_t>(rect.right - rect.left),
                              static_cast<int16_t>(rect.bottom - rect.top));
        if (sized) Invalidate(window, true);  // the surface came back black
    } else if (moved || sized) {
        // A child has no surface of its own, so its parent must paint again over the place it
        // left; invalidating the parent also reaches the child.
        if (record->parent != 0) Invalidate(record->parent, true);
        Invalidate(window, true);
    }
    if (moved)
        SendMessage(window, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(rect.left), static_cast<WORD>(rect.top)));
    if (sized) {
        // Built from the local rectangle, so it reports the size given to this call even if the
        // WM_MOVE handler moved the window again.
        SendMessage(window, WM_SIZE, 0,
                    MAKELPARAM(static_cast<WORD>(rect.right - rect.left),
                               static_cast<WORD>(rect.bottom - rect.top)));
    }
    return TRUE;
}

BOOL SetWindowText(HWND window, const char* text)
{
    if (FindAlive(window) == nullptr) return FALSE;
    return SendMessage(window, WM_SETTEXT, 0, AddressParam(text != nullptr ? text : "")) != 0
               ? TRUE
               : FALSE;
}

int GetWindowText(HWND window, char* buffer, int capacity)
{
    if (FindAlive(window) == nullptr || buffer == nullptr || capacity <= 0) return 0;
    // A procedure that ignores WM_GETTEXT leaves the caller with an empty string instead of
    // whatever the buffer held.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(
        window, WM_GETTEXT, static_cast<WPARAM>(std::min(capacity, 0xFFFF)), AddressParam(buffer)));
}

LONG GetWindowLong(HWND window, int index)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr || index != GWL_STYLE) return 0;
    // The two bits are rebuilt from the flags, because EnableWindow changes the flag and leaves
    // the stored style as it was.
    DWORD style = record->style & ~(WS_VISIBLE | WS_DISABLED);
    if (record->visible) style |= WS_VISIBLE;
    if (!record->enabled) style |= WS_DISABLED;
    return static_cast<LONG>(style);
}

WORD GetWindowWord(HWND window, int index)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr) return 0;
    if (index == GWW_HINSTANCE) return record->instance;
    if (index == GWW_HWNDPARENT) return GetParent(window);
    return 0;
}

// Gives the parent of a child and the owner of a popup; the two are kept apart in the record, and
// walks such as IsWithin follow parents alone.
HWND GetParent(HWND window)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr) return 0;
    return record->parent != 0 ? record->parent : record->owner;
}

// Returns whether the window was disabled before the call: enabling a disabled window gives TRUE.
// WM_ENABLE is sent only on a real change. Children keep their own flags and are shut out through
// AcceptsInput.
BOOL EnableWindow(HWND window, BOOL enable)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || window == DesktopHandle) return FALSE;
    const BOOL wasDisabled = record->enabled ? FALSE : TRUE;
    const bool enabled = enable != FALSE;
    if (enabled == record->enabled) return wasDisabled;
    record->enabled = enabled;
    TopLevelChanged();
    if (!enabled) {
        // A disabled window takes no input: the focus and the capture leave it.
        if (IsWithin(S().focus, window)) ChangeFocus(0);
        if (IsWithin(S().capture, window)) S().capture = 0;
    }
    SendMessage(window, WM_ENABLE, enabled ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Looks at the window's own flag alone; a child of a disabled window still counts as enabled here.
BOOL IsWindowEnabled(HWND window)
{
    const WindowRecord* record = Find(window);
    return record != nullptr && record->enabled ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) { return ShownOnScreen(window) ? TRUE : FALSE; }

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase)
{
    // Invalid areas are whole windows: the program redraws whole windows anyway.
    if (window == 0 || window == DesktopHandle) {
        for (HWND top : S().stacking) Invalidate(top, erase != FALSE);
        return TRUE;
    }
    if (FindAlive(window) == nullptr) return FALSE;
    Invalidate(window, erase != FALSE);
    return TRUE;
}

namespace wm {
// Sends WM_ERASEBKGND (when asked for) and WM_PAINT to an invalid window now.
void PaintNow(HWND window)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || !record->invalid || !ShownOnScreen(window)) return;
    const bool erase = record->erase;
    // Cleared before the messages go out, so that a procedure that invalidates its window while
    // painting gets another paint. The erase flag is read first because this clears it.
    Validate(window);
    if (erase) {
        const HDC dc = GetDC(window);
        SendMessage(window, WM_ERASEBKGND, dc, 0);
        ReleaseDC(window, dc);
    }
    SendMessage(window, WM_PAINT, 0, 0);
}
}  // namespace wm

BOOL UpdateWindow(HWND window)
{
    if (FindAlive(window) == nullptr) return FALSE;
    std::vector<HWND> subtree;
    CollectSubtree(window, subtree);
    // Parents paint before the children that lie over them. A window destroyed by an earlier
    // procedure in the list is skipped by PaintNow's own check.
    for (HWND w : subtree) PaintNow(w);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return display::Width();
    case SM_CYSCREEN: return display::Height();
    default: return 0;
    }
}

namespace window_table {

// Makes a visible top-level window without a class. Unlike CreateWindowEx it sends no WM_CREATE
// and does not activate the window.
HWND Add(const RECT& rect, WNDPROC procedure)
{
    WindowRecord record;
    record.used = true;
    record.procedure = procedure;
    record.style = WS_POPUP | WS_VISIBLE;
    record.rect = rect;
    record.visible = true;
    const HWND window = NewRecord(std::move(record));
    if (window == 0) return 0;
    MakeSurface(window);
    BringToTop(window);
    return window;
}

// The silent counterpart of DestroyWindow: no WM_DESTROY is sent, and windows owned by this one
// are not removed along with it.
void Remove(HWND window)
{
    if (FindAlive(window) == nullptr || window == DesktopHandle) return;
    std::vector<HWND> subtree;
    CollectSubtree(window, subtree);
    FreeRecords(subtree);
}

std::vector<HWND> Children(HWND parent)
{
    const WindowRecord* record = Find(parent);
    if (record == nullptr) return {};
    return record->children;
}

// Follows parents and stops at the first window without one, so a popup is its own top-level
// window whatever owns it. Gives 0 for the desktop or a broken chain.
HWND TopLevelOf(HWND window)
{
    if (window == DesktopHandle) return 0;
    for (HWND w = window; w != 0;) {
        const WindowRecord* record = Find(w);
        if (record == nullptr) return 0;
        if (record->parent == 0) return w;
        w = record->parent;
    }
    return 0;
}

// A copy, bottom window first, hidden ones included.
std::vector<HWND> StackingOrder() { return S().stacking; }

uint64_t TopLevelVersion() { return S().topLevelVersion; }

uint32_t SerialOf(HWND window)
{
    const WindowRecord* record = Find(window);
    return record != nullptr && window != DesktopHandle ? record->serial : 0;
}

// Unlike a handle, a serial is not passed on to the next window in the slot, so an old one gives 0
// instead of a stranger. A window being destroyed is not found either.
HWND FromSerial(uint32_t serial)
{
    if (serial == 0) return 0;
    const std::vector<WindowRecord>& windows = S().windows;
    for (size_t i = DesktopHandle + 1; i < windows.size(); ++i) {
        if (windows[i].used && !windows[i].destroying && windows[i].serial == serial)
            return static_cast<HWND>(i);
    }
    return 0;
}

uint64_t DesktopWindowOf(HWND window)
{
    const WindowRecord* record = Find(window);
    return record != nullptr ? record->desktopWindow : 0;
}

void SetPlacement(HWND window, Placed placed, HWND beside)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || !IsTopLevel(*record) || window == DesktopHandle) return;
    record->placed = placed;
    // The neighbour is kept only for Placed::Beside, so a stale handle does not linger with
    // another placement.
    record->beside = placed == Placed::Beside ? beside : 0;
    TopLevelChanged();
}

Placed PlacementOf(HWND window, HWND* beside)
{
    const WindowRecord* record = Find(window);
    if (beside != nullptr) *beside = record != nullptr ? record->beside : 0;
    return record != nullptr ? record->placed : Placed::AtPlace;
}

// Sets the part of the top-level surface, in its own coordinates, that children may draw on.
// GetDrawTarget applies it to children and not to the window itself.
void SetChildArea(HWND window, const RECT& area)
{
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || !IsTopLevel(*record) || window == DesktopHandle) return;
    record->childArea = area;
}

// The window takes ownership: a former state is deleted here, and the present one goes when
// FreeRecords resets the record. When the call returns false, the state passed in is deleted too.
bool SetClassState(HWND window, std::unique_ptr<ClassState> state)
{
    WindowRecord* record = Find(window);
    if (record == nullptr || window == DesktopHandle) return false;
    record->classState = std::move(state);
    return true;
}

// The pointer is borrowed and good until the state is replaced or the window is freed.
ClassState* GetClassState(HWND window)
{
    const WindowRecord* record = Find(window);
    return record != nullptr ? record->classState.get() : nullptr;
}

// Works out where a window draws: its origin on the top-level surface and the clip there. The
// origin is not clipped, so coordinates inside the window stay the same when part of it is cut
// off. False when there is no surface or no pixels.
bool GetDrawTarget(HWND window, DrawTarget* target)
{
    const HWND top = TopLevelOf(window);
    const WindowRecord* topRecord = Find(top);
    if (topRecord == nullptr || topRecord->surface == 0 || target == nullptr) return false;
    const display::SurfaceView view = display::Surface(topRecord->surface);
    if (view.pixels == nullptr) return false;
    // The window's place on its top-level surface, clipped by every ancestor.
    const RECT screen = ScreenRect(window);
    const RECT topRect = topRecord->rect;
    int left = 0, top_ = 0, right = view.width, bottom = view.height;
    if (window != top && topRecord->childArea) {
        const RECT& area = *topRecord->childArea;
        left = std::max<int>(left, area.left);
        top_ = std::max<int>(top_, area.top);
        right = std::min<int>(right, area.right);
        bottom = std::min<int>(bottom, area.bottom);
    }
    // Cuts the clip down by the window and each ancestor below the top one. With the top window at
    // 100, a child across 110..160 gives 10..60; a parent ending at 140 on the screen cuts that to
    // 10..40. A window wholly outside its parent ends with left beyond right, an empty clip, and
    // the call still succeeds.
    for (HWND w = window; w != top && w != 0;) {
        const RECT r = ScreenRect(w);
        left = std::max(left, r.left - topRect.left);
        top_ = std::max(top_, r.top - topRect.top);
        right = std::min(right, r.right - topRect.left);
        bottom = std::min(bottom, r.bottom - topRect.top);
        w = Find(w)->parent;
    }
    *target = DrawTarget{
        view.pixels, view.width, screen.left - topRect.left, screen.top - topRect.top, left, top_,
        right,       bottom,     topRecord->surface};
    return true;
}

}  // namespace window_table
