// The message queue: posted messages, input from the backend, painting of
// invalid windows and timers, in that order, and the loops that take them.
//
// Input: the backend reports key presses and releases with virtual keys and,
// separately, Char events for the text they type; the queue turns the latter
// into WM_CHAR, so TranslateMessage has nothing to do. A typed character that
// the layer's set does not have comes as WM_UNTYPABLECHAR to the window its
// text would have gone to. Keys go to the focus
// window (or, with no focus, the active window); mouse input goes to the
// capture window, else to the topmost shown window under the cursor, children
// included (where the backend names the window the pointer is over, within
// that one). Input for a disabled window (or one inside a disabled window) is
// dropped.
//
// The display's close request goes, as input, to the root owner of the active
// window: the program's window that the active one belongs to (a saver's
// window while its prompt is open). With nothing active it goes nowhere. A
// request that names a window is that window's close box (SC_CLOSE). The
// desktop moving or focusing a window moves or activates it here too. When
// the monitors change, a window left on none is moved to the one for
// centring, and every top-level window gets WM_DISPLAYCHANGE.
//
// When the backend reports Quit (the display or the session is going away),
// every top-level window is destroyed and WM_QUIT (0) is posted unless the
// program posted one while its windows went; GetMessage then returns FALSE.
#include <strings.h>
#include <array>
#include <cstdlib>

#include "platform/display_frame.h"
#include "platform/drawing/gdi.h"
#include "platform/layer_record.h"
#include "platform/monitors.h"
#include "platform/system/tick_count.h"
#include "platform/windows/timers.h"
#include "platform/windows/window_internal.h"

using namespace wm;

namespace {

constexpr DWORD DoubleClickMs = 500;
constexpr int DoubleClickDistance = 4;

// The queue's part of the layer's record.
InputState& input = platform::layer.input;

void Fill(MSG* msg, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    *msg = MSG{window, message, wParam, lParam, GetTickCount(), Backend().cursorPos()};
}

bool QuitPosted()
{
    for (const MSG& m : S().posted) {
        if (m.message == WM_QUIT) return true;
    }
    return false;
}

HWND HitTestWithin(HWND window, POINT point)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr || !record->visible) return 0;
    const RECT r = ScreenRect(window);
    if (!monitors::Holds(r, point)) return 0;
    // Children show only in a top-level window's child area.
    if (record->childArea &&
        !monitors::Holds(RECT{static_cast<int16_t>(r.left + record->childArea->left),
                              static_cast<int16_t>(r.top + record->childArea->top),
                              static_cast<int16_t>(r.left + record->childArea->right),
                              static_cast<int16_t>(r.top + record->childArea->bottom)},
                         point))
        return window;
    for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) {
        if (const HWND hit = HitTestWithin(*it, point)) return hit;
    }
    return window;
}

// The window under the point: in the top-level window the backend says the
// pointer is over (where the desktop shows each window apart, another may lie
// over that point in the layer's screen without covering it there), else the
// topmost holding it.
HWND HitTest(POINT point, uint32_t over)
{
    const HWND shown = window_table::FromSerial(over);
    if (const WindowRecord* record = FindAlive(shown); record != nullptr && IsTopLevel(*record)) {
        if (const HWND hit = HitTestWithin(shown, point)) return hit;
    }
    const std::vector<HWND>& stacking = S().stacking;
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (const HWND hit = HitTestWithin(*it, point)) return hit;
    }
    return 0;
}

WPARAM ButtonBit(int button)
{
    return button == 1 ? MK_LBUTTON : button == 2 ? MK_MBUTTON : button == 3 ? MK_RBUTTON : 0;
}

UINT ButtonMessage(int button, InputEvent::Kind kind, bool doubleClick)
{
    const UINT first = button == 1 ? WM_LBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_RBUTTONDOWN;
    if (kind == InputEvent::Kind::ButtonUp) return static_cast<UINT>(first + 1);
    return doubleClick ? static_cast<UINT>(first + 2) : first;
}

bool IsDoubleClick(HWND window, const InputEvent& event, DWORD now)
{
    const WindowRecord* record = Find(window);
    const bool classWants = record != nullptr && record->classIndex >= 0 &&
                            (S().classes[record->classIndex].info.style & CS_DBLCLKS) != 0;
    const Press& last = input.lastPress;
    const bool second = last.valid && last.button == event.button && last.window == window &&
                        now - last.time <= DoubleClickMs &&
                        std::abs(event.x - last.x) <= DoubleClickDistance &&
                        std::abs(event.y - last.y) <= DoubleClickDistance;
    if (classWants && second) {
        input.lastPress = Press{};  // a third press starts afresh
        return true;
    }
    input.lastPress = Press{true, event.button, window, now, event.x, event.y};
    return false;
}

void DestroyAllTopLevel()
{
    const std::vector<HWND> stacking = S().stacking;
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) DestroyWindow(*it);
}

// Whether the character is one the key types: a letter in either case, a
// digit or the blank by their codes; the punctuation and keypad keys, whose
// characters depend on the keyboard's layout, type whatever comes with them.
bool Types(WPARAM key, char character)
{
    if (key == 0) return false;
    const bool punctuation =
        (key >= 0xBA && key <= 0xC0) || (key >= 0xDB && key <= 0xDF) || key == 0xE2;
    const bool keypad = key >= 0x60 && key <= 0x6F;
    if (punctuation || keypad) return true;
    const BYTE c = static_cast<BYTE>(character);
    const BYTE upper = c >= 'a' && c <= 'z' ? static_cast<BYTE>(c - 32) : c;
    return upper == key;
}

bool KeyMessage(const InputEvent& event, MSG* msg)
{
    using Kind = InputEvent::Kind;
    const bool typed = event.kind == Kind::Char || event.kind == Kind::Untypable;
    if (!typed) input.keys[event.key & 0xFF] = event.kind == Kind::KeyDown;
    State& s = S();
    HWND target = s.focus != 0 ? s.focus : s.active;
    if (event.kind == Kind::KeyDown) input.typing = HeldKey{event.key, target, event.alt};
    if (event.kind == Kind::KeyUp && event.key == input.typing.key) input.typing = HeldKey{};
    bool alt = event.alt;
    // Which key typed a character the set does not have cannot be told: the
    // held one, unless that is a modifier.
    const WPARAM held = input.typing.key;
    const bool byHeldKey = event.kind == Kind::Untypable
                               ? held != 0 && (held < VK_SHIFT || held > VK_MENU)
                               : Types(held, event.character);
    if (typed && byHeldKey) {
        alt = alt || input.typing.alt;
        if (FindAlive(input.typing.window) != nullptr) target = input.typing.window;
    }
    if (target == 0 || !AcceptsInput(target)) return false;
    UINT message = 0;
    LPARAM lParam = 1;  // one stroke
    if (alt) lParam |= 1 << 29;
    WPARAM wParam = event.key;
    switch (event.kind) {
    case Kind::KeyDown: message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN; break;
    case Kind::KeyUp:
        message = alt ? WM_SYSKEYUP : WM_KEYUP;
        lParam =
            static_cast<LPARAM>(static_cast<DWORD>(lParam) | 0xC0000000u);  // was down, goes up
        break;
    case Kind::Untypable:
        message = WM_UNTYPABLECHAR;
        wParam = 0;
        lParam = 0;
        break;
    default:
        message = alt ? WM_SYSCHAR : WM_CHAR;
        wParam = static_cast<BYTE>(event.character);
        break;
    }
    Fill(msg, target, message, wParam, lParam);
    return true;
}

bool MouseMessage(const InputEvent& event, MSG* msg)
{
    using Kind = InputEvent::Kind;
    const DWORD now = GetTickCount();
    if (event.kind == Kind::ButtonDown) input.buttons |= ButtonBit(event.button);
    if (event.kind == Kind::ButtonUp)
        input.buttons &= static_cast<WPARAM>(~ButtonBit(event.button));
    if (event.kind != Kind::MouseMove && ButtonBit(event.button) == 0) return false;

    State& s = S();
    POINT point{event.x, event.y};
    const bool captured = FindAlive(s.capture) != nullptr;
    // Over another window's picture the pointer is outside the captured window,
    // wherever the layer's screen has that window.
    if (const HWND over = window_table::FromSerial(event.window);
        captured && over != 0 && over != window_table::TopLevelOf(s.capture)) {
        const RECT r = ScreenRect(s.capture);
        if (monitors::Holds(r, point))
            point = POINT{static_cast<int16_t>(r.left - 1), static_cast<int16_t>(r.top - 1)};
    }
    HWND target = captured ? s.capture : HitTest(point, event.window);
    if (target == 0) return false;
    if (event.kind == Kind::ButtonDown && !captured) {
        const HWND top = window_table::TopLevelOf(target);
        const WindowRecord* topRecord = FindAlive(top);
        if (topRecord != nullptr && topRecord->enabled && s.active != top) Activate(top, false);
        if (FindAlive(target) == nullptr) return false;
    }
    if (!AcceptsInput(target)) {
        // No input, but the pointer still takes the look the window gives it.
        const UINT would = event.kind == Kind::MouseMove
                               ? WM_MOUSEMOVE
                               : ButtonMessage(event.button, event.kind, false);
        SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(HTERROR, would));
        return false;
    }
    UINT message = WM_MOUSEMOVE;
    if (event.kind != Kind::MouseMove) {
        const bool doubleClick =
            event.kind == Kind::ButtonDown && IsDoubleClick(target, event, now);
        message = ButtonMessage(event.button, event.kind, doubleClick);
    }
    SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(HTCLIENT, message));
    if (FindAlive(target) == nullptr) return false;
    const RECT r = ScreenRect(target);
    WPARAM keys = input.buttons;
    if (input.keys[VK_SHIFT]) keys |= MK_SHIFT;
    if (input.keys[VK_CONTROL]) keys |= MK_CONTROL;
    *msg = MSG{
        target, message,
        keys,   MAKELPARAM(static_cast<WORD>(event.x - r.left), static_cast<WORD>(event.y - r.top)),
        now,    point};
    return true;
}

// The desktop's request to close one window is a click on its close box:
// nothing while the window takes no input (its dialog is open).
bool WindowCloseMessage(uint32_t serial, MSG* msg)
{
    const HWND window = window_table::FromSerial(serial);
    if (window == 0 || !AcceptsInput(window)) return false;
    Fill(msg, window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

void WindowMoved(const InputEvent& event)
{
    const HWND window = window_table::FromSerial(event.window);
    WindowRecord* record = FindAlive(window);
    if (record == nullptr || !IsTopLevel(*record)) return;
    const RECT& r = record->rect;
    MoveWindow(window, event.x, event.y, r.right - r.left, r.bottom - r.top, FALSE);
}

// The desktop focused a window: it becomes the active one, or, while it
// takes no input, the topmost shown window it owns that does (the dialog
// that keeps it disabled).
void WindowFocused(uint32_t serial)
{
    const HWND window = window_table::FromSerial(serial);
    const WindowRecord* record = FindAlive(window);
    if (record == nullptr || !IsTopLevel(*record) || !record->visible) return;
    HWND wanted = record->enabled ? window : 0;
    const std::vector<HWND>& stacking = S().stacking;
    for (auto it = stacking.rbegin(); wanted == 0 && it != stacking.rend(); ++it) {
        const WindowRecord* owned = FindAlive(*it);
        if (owned != nullptr && owned->owner == window && owned->visible && owned->enabled)
            wanted = *it;
    }
    if (wanted != 0 && wanted != S().active) Activate(wanted, false);
}

// The monitors changed: a window left on none goes to the one for centring,
// and every top-level window hears of it.
void DisplayChanged()
{
    const std::vector<HWND> stacking = S().stacking;
    const MonitorLayout layout = Backend().monitors();
    for (HWND window : stacking) {
        const WindowRecord* record = FindAlive(window);
        if (record == nullptr || !record->visible) continue;
        const RECT& r = record->rect;
        const POINT corner = monitors::KeptOnMonitor(r, layout, Backend().cursorPos(),
                                                     display::Width(), display::Height());
        if (corner.x != r.left || corner.y != r.top)
            MoveWindow(window, corner.x, corner.y, r.right - r.left, r.bottom - r.top, TRUE);
    }
    for (HWND window : stacking)
        if (FindAlive(window) != nullptr)
            SendMessage(window, WM_DISPLAYCHANGE, 8,
                        MAKELPARAM(static_cast<WORD>(display::Width()),
                                   static_cast<WORD>(display::Height())));
}

bool CloseRequestMessage(const InputEvent& event, MSG* msg)
{
    if (event.window != 0) return WindowCloseMessage(event.window, msg);
    HWND window = S().active;
    const WindowRecord* record = FindAlive(window);
    if (record == nullptr) return false;
    while (const WindowRecord* owner = FindAlive(record->owner)) {
        window = record->owner;
        record = owner;
    }
    Fill(msg, window, WM_DISPLAYCLOSE, 0, 0);
    return true;
}

// Turns an input event into a message; false when nothing is to be delivered.
bool TakeInput(const InputEvent& event, MSG* msg)
{
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::Quit:
        DestroyAllTopLevel();
        if (!QuitPosted()) PostQuitMessage(0);
        return false;
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::Char:
    case Kind::Untypable: return KeyMessage(event, msg);
    case Kind::CloseRequest: return CloseRequestMessage(event, msg);
    case Kind::WindowMoved: WindowMoved(event); return false;
    case Kind::WindowFocused: WindowFocused(event.window); return false;
    case Kind::DisplayChanged: DisplayChanged(); return false;
    default: return MouseMessage(event, msg);
    }
}

bool FindInvalidWithin(HWND window, HWND* found)
{
    const WindowRecord* record = Find(window);
    if (record == nullptr || !record->visible) return false;
    if (record->invalid && !record->destroying) {
        *found = window;
        return true;
    }
    for (HWND child : record->children) {
        if (FindInvalidWithin(child, found)) return true;
    }
    return false;
}

// The erase or paint message of the first invalid shown window: top-level
// windows bottom first, a parent before its children.
bool PaintMessage(MSG* msg)
{
    if (S().invalidCount == 0) return false;
    HWND window = 0;
    for (HWND top : S().stacking) {
        if (FindInvalidWithin(top, &window)) break;
    }
    if (window == 0) return false;
    WindowRecord* record = Find(window);
    if (record->erase) {
        record->erase = false;
        const HDC dc = GetDC(window);
        input.eraseContexts.push_back(EraseContext{window, dc, false});
        Fill(msg, window, WM_ERASEBKGND, dc, 0);
        return true;
    }
    // Taking the paint message validates, as beginning to paint would.
    Validate(window);
    Fill(msg, window, WM_PAINT, 0, 0);
    return true;
}

void ReleaseUndispatchedContexts()
{
    std::erase_if(input.eraseContexts, [](const EraseContext& e) {
        if (e.dispatching) return false;
        ReleaseDC(e.window, e.dc);
        return true;
    });
}

// The next message, waiting as needed; false only when `stop` became true
// while waiting.
bool NextMessage(MSG* msg, const bool* stop)
{
    ReleaseUndispatchedContexts();
    State& s = S();
    for (;;) {
        if (!s.posted.empty()) {
            *msg = s.posted.front();
            s.posted.pop_front();
            msg->time = GetTickCount();
            msg->pt = Backend().cursorPos();
            return true;
        }
        const BackendOps& backend = Backend();
        bool tookQuit = false;
        while (const std::optional<InputEvent> event = backend.waitForInput(GetTickCount())) {
            if (TakeInput(*event, msg)) return true;
            if (event->kind == InputEvent::Kind::Quit) {
                tookQuit = true;
                break;
            }
        }
        if (tookQuit) continue;
        if (PaintMessage(msg)) return true;
        const DWORD now = GetTickCount();
        timers::Due due{};
        const bool timer = timers::Next(now, &due);
        if (timer && due.at == now) {
            timers::Delivered(due.window, due.id, now);
            Fill(msg, due.window, WM_TIMER, due.id,
                 timers::Callback(due.window, due.id) != nullptr ? 1 : 0);
            return true;
        }
        backend.present(display_frame::Build());
        const std::optional<InputEvent> event =
            backend.waitForInput(timer ? std::optional<DWORD>(due.at) : std::nullopt);
        if (event && TakeInput(*event, msg)) return true;
        if (stop != nullptr && *stop) return false;
    }
}

BOOL RunLoop(HWND window, const bool& ended, const std::function<bool(MSG&)>* preTranslate,
             const int* filterCode)
{
    while (!ended && (window == 0 || IsWindow(window))) {
        MSG msg{};
        if (!NextMessage(&msg, &ended)) continue;
        if (msg.message == WM_QUIT) {
            if (filterCode != nullptr) PostQuitMessage(static_cast<int16_t>(msg.wParam));
            return FALSE;
        }
        if (filterCode != nullptr && CallMsgFilter(&msg, *filterCode)) continue;
        if (preTranslate != nullptr && *preTranslate && (*preTranslate)(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

}  // namespace

namespace wm {

void DropPostedFor(HWND window)
{
    std::erase_if(S().posted, [window](const MSG& m) { return m.hwnd == window; });
}

}  // namespace wm

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window != 0 && FindAlive(window) == nullptr) return FALSE;
    S().posted.push_back(MSG{window, message, wParam, lParam, 0, POINT{}});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    S().posted.push_back(MSG{0, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, POINT{}});
}

BOOL GetMessage(MSG* message, HWND, UINT, UINT)
{
    // The program always asks for every message, so the filter arguments are not used.
    MSG taken{};
    NextMessage(&taken, nullptr);
    if (message != nullptr) *message = taken;
    return taken.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;  // typed text arrives from the backend as its own events
}

LRESULT DispatchMessage(const MSG* message)
{
    if (message == nullptr || message->hwnd == 0) return 0;
    if (message->message == WM_TIMER) {
        if (const TIMERPROC callback = timers::Callback(message->hwnd, message->wParam)) {
            callback(message->hwnd, WM_TIMER, message->wParam, message->time);
            return 0;
        }
    }
    if (message->message == WM_ERASEBKGND) {
        for (EraseContext& e : input.eraseContexts) {
            if (e.window != message->hwnd || e.dc != message->wParam || e.dispatching) continue;
            e.dispatching = true;
            const LRESULT result =
                SendMessage(message->hwnd, WM_ERASEBKGND, message->wParam, message->lParam);
            std::erase_if(input.eraseContexts, [message](const EraseContext& c) {
                return c.dc == message->wParam && c.window == message->hwnd;
            });
            ReleaseDC(message->hwnd, message->wParam);
            return result;
        }
    }
    return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

UINT RegisterWindowMessage(const char* text)
{
    if (text == nullptr || text[0] == '\0') return 0;
    std::vector<std::string>& names = S().registeredMessages;
    for (size_t i = 0; i < names.size(); ++i) {
        if (strcasecmp(names[i].c_str(), text) == 0) return static_cast<UINT>(0xC000 + i);
    }
    if (names.size() >= 0x4000) return 0;
    names.emplace_back(text);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}

namespace modal {
BOOL Run(HWND window, const bool& ended, const std::function<bool(MSG&)>& preTranslate,
         int filterCode)
{
    return RunLoop(window, ended, &preTranslate, &filterCode);
}
}  // namespace modal

namespace message_loop {
BOOL RunUntil(const bool& done) { return RunLoop(0, done, nullptr, nullptr); }
}  // namespace message_loop

namespace window_table {

bool KeyHeld(WPARAM key)
{
    if (key == VK_LBUTTON) return (input.buttons & MK_LBUTTON) != 0;
    if (key == VK_RBUTTON) return (input.buttons & MK_RBUTTON) != 0;
    if (key == VK_MBUTTON) return (input.buttons & MK_MBUTTON) != 0;
    return input.keys[key & 0xFF];
}

}  // namespace window_table
