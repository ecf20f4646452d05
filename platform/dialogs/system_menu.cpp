// The dropped-down system menu and the keyboard move (system_menu.h).
//
// The menu is a window of its own so that it can reach past a small dialog;
// it never becomes active. While it is down a modal loop of its own takes the
// keyboard and, through the capture, the mouse, before anything is
// dispatched; timers and painting go on.
#include "platform/dialogs/system_menu.h"

#include <algorithm>
#include <memory>

#include "platform/dialogs/dialog_internal.h"
#include "platform/drawing/gdi.h"
#include "platform/drawing/text.h"
#include "platform/monitors.h"

namespace system_menu {

namespace {

constexpr const char* MenuClass = "OrvaneMenu";
constexpr int Border = 1;
constexpr int TextLeft = 12;  // past the room a check mark would take
constexpr int TextRight = 12;
constexpr int KeysGap = 24;
constexpr int LineHeight = 8;  // a line between items
constexpr int MoveStep = 8;

const text::Font& MenuFont() { return text::Get(8, true); }
int ItemHeight() { return text::MetricsOf(MenuFont()).lineHeight + 5; }

// The menu's class state, owned by its window and freed with it.
struct Menu : window_table::ClassState {
    HWND window = 0;
    HWND owner = 0;
    int highlighted = -1;
    bool altDown = false;  // Alt went down while the menu was down
};

Menu* Down()
{
    for (HWND window : window_table::StackingOrder()) {
        if (Menu* menu = window_table::ClassStateOf<Menu>(window)) return menu;
    }
    return nullptr;
}

int Width()
{
    int textWidth = 0, keysWidth = 0;
    for (const Item& item : StandardItems()) {
        text::Layout layout;
        layout.wrap = false;
        const std::vector<text::Line> lines = text::LayOut(MenuFont(), item.text, 1000, layout);
        if (!lines.empty()) textWidth = std::max(textWidth, text::Width(MenuFont(), lines[0].text));
        keysWidth = std::max(keysWidth, text::Width(MenuFont(), item.keys));
    }
    return 2 * Border + TextLeft + textWidth + (keysWidth > 0 ? KeysGap + keysWidth : 0) +
           TextRight;
}

// An item's place in a menu `width` pixels wide (ItemRect's, for one Width()).
RECT ItemRectIn(int index, int width)
{
    int top = Border;
    const std::span<const Item> items = StandardItems();
    for (int i = 0; i < index && i < static_cast<int>(items.size()); ++i)
        top += items[static_cast<size_t>(i)].command != 0 ? ItemHeight() : LineHeight;
    const int height = index >= 0 && index < static_cast<int>(items.size()) &&
                               items[static_cast<size_t>(index)].command != 0
                           ? ItemHeight()
                           : LineHeight;
    return draw::Rect(Border, top, width - Border, top + height);
}

int Height()
{
    int height = 2 * Border;
    for (const Item& item : StandardItems())
        height += item.command != 0 ? ItemHeight() : LineHeight;
    return height;
}

void Paint(const Menu& menu)
{
    using namespace draw::colour;
    if (!IsWindowVisible(menu.window)) return;
    draw::Canvas canvas(Width(), Height(), White);
    canvas.Frame(draw::Rect(0, 0, canvas.Width(), canvas.Height()), Frame);
    const std::span<const Item> items = StandardItems();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const Item& item = items[static_cast<size_t>(i)];
        const RECT place = ItemRectIn(i, canvas.Width());
        if (item.command == 0) {
            canvas.HLine(place.left, place.right, (place.top + place.bottom) / 2, Frame);
            continue;
        }
        const bool lit = i == menu.highlighted;
        if (lit) canvas.Fill(place, Caption);
        const BYTE ink = Greyed(menu.owner, item.command) ? GreyText : lit ? CaptionText : Text;
        const int top =
            place.top + (place.bottom - place.top - text::MetricsOf(MenuFont()).lineHeight) / 2;
        text::Layout layout;
        layout.wrap = false;
        text::DrawInRect(
            MenuFont(), canvas,
            draw::Rect(place.left + TextLeft, top, place.right - TextRight, place.bottom),
            item.text, layout, ink);
        layout.align = text::Align::Right;
        layout.prefix = false;
        text::DrawInRect(
            MenuFont(), canvas,
            draw::Rect(place.left + TextLeft, top, place.right - TextRight, place.bottom),
            item.keys, layout, ink);
    }
    if (const HDC dc = GetDC(menu.window); dc != 0) {
        draw::Blit(dc, 0, 0, canvas);
        ReleaseDC(menu.window, dc);
    }
}

LRESULT MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto made = std::make_unique<Menu>();
        made->window = window;
        window_table::SetClassState(window, std::move(made));
        return 0;
    }
    if (const Menu* menu = window_table::ClassStateOf<Menu>(window)) {
        if (message == WM_ERASEBKGND) return TRUE;  // painting covers it all
        if (message == WM_PAINT) {
            Paint(*menu);
            return 0;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

int ItemAt(POINT point)
{
    const int count = static_cast<int>(StandardItems().size()), width = Width();
    for (int i = 0; i < count; ++i) {
        if (StandardItems()[static_cast<size_t>(i)].command != 0 &&
            monitors::Holds(ItemRectIn(i, width), point))
            return i;
    }
    return -1;
}

// The next item (or the one before), past the lines and round the ends.
int Step(int from, bool back)
{
    const int count = static_cast<int>(StandardItems().size());
    int i = from;
    for (int tried = 0; tried < count; ++tried) {
        i = from < 0 && tried == 0 ? (back ? count - 1 : 0) : (i + (back ? count - 1 : 1)) % count;
        if (StandardItems()[static_cast<size_t>(i)].command != 0) return i;
    }
    return -1;
}

void Highlight(Menu& menu, int index)
{
    if (index == menu.highlighted) return;
    menu.highlighted = index;
    Paint(menu);
}

// What the menu makes of a message while it is down: true when it took it.
// `chosen` becomes the command chosen and `ended` true once it is to close.
bool Take(Menu& menu, const MSG& msg, WPARAM& chosen, bool& ended)
{
    if (window_table::ActiveWindow() != menu.owner) {
        ended = true;  // the window lost the activation
        return false;
    }
    const auto choose = [&](int index) {
        if (index < 0) return;
        const WPARAM command = StandardItems()[static_cast<size_t>(index)].command;
        if (command == 0 || Greyed(menu.owner, command)) return;
        chosen = command;
        ended = true;
    };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        switch (msg.wParam) {
        case VK_UP:
        case VK_DOWN: Highlight(menu, Step(menu.highlighted, msg.wParam == VK_UP)); break;
        case VK_RETURN: choose(menu.highlighted); break;
        case VK_ESCAPE: ended = true; break;
        case VK_MENU: menu.altDown = true; break;
        default:
            if (msg.wParam == VK_F4 && msg.message == WM_SYSKEYDOWN) {
                // Alt+F4 is Close, with the menu down as without it.
                if (!Greyed(menu.owner, SC_CLOSE)) chosen = SC_CLOSE;
                ended = true;
                break;
            }
            for (int i = 0; i < static_cast<int>(StandardItems().size()); ++i) {
                const Item& item = StandardItems()[static_cast<size_t>(i)];
                if (item.command != 0 &&
                    text::Mnemonic(item.text) == static_cast<char>(msg.wParam)) {
                    Highlight(menu, i);
                    choose(i);
                    break;
                }
            }
        }
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (msg.wParam == VK_MENU && menu.altDown) ended = true;
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_UNTYPABLECHAR: return true;
    default: break;
    }
    if (msg.hwnd != menu.window || msg.message < WM_MOUSEMOVE || msg.message > WM_MBUTTONDBLCLK)
        return false;
    const POINT at{static_cast<int16_t>(LOWORD(static_cast<DWORD>(msg.lParam))),
                   static_cast<int16_t>(HIWORD(static_cast<DWORD>(msg.lParam)))};
    const int index = ItemAt(at);
    const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                       msg.message == WM_MBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                       msg.message == WM_RBUTTONDBLCLK || msg.message == WM_MBUTTONDBLCLK;
    if ((msg.message == WM_MOUSEMOVE || press) && index >= 0) Highlight(menu, index);
    const bool inside = monitors::Holds(draw::Rect(0, 0, Width(), Height()), at);
    if (press && !inside) ended = true;
    // A release chooses the item the pointer went to or pressed: the release
    // of the press that opened a menu dropped over its box chooses nothing.
    if (msg.message == WM_LBUTTONUP && index >= 0 && index == menu.highlighted) choose(index);
    return true;
}

// Below the window's system-menu box, kept on its monitor.
POINT DropPlace(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const RECT box = dialog::MenuBox(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)));
    const RECT monitor = monitors::Holding(rect);
    const int x = std::clamp(rect.left + box.left, static_cast<int>(monitor.left),
                             std::max<int>(monitor.left, monitor.right - Width()));
    const int y = std::clamp(rect.top + box.bottom, static_cast<int>(monitor.top),
                             std::max<int>(monitor.top, monitor.bottom - Height()));
    return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

void Track(HWND window, bool byKeyboard)
{
    if (Down() != nullptr) return;
    // On every call: a fresh layer forgets its classes.
    WNDCLASS menuClass{};
    menuClass.lpfnWndProc = MenuProc;
    menuClass.hCursor = LoadCursor(0, IDC_ARROW);
    menuClass.lpszClassName = MenuClass;
    RegisterClass(&menuClass);
    const POINT at = DropPlace(window);
    const HWND dropped = CreateWindowEx(0, MenuClass, "", WS_POPUP, at.x, at.y, Width(), Height(),
                                        window, 0, 0, nullptr);
    Menu* menu = window_table::ClassStateOf<Menu>(dropped);
    if (menu == nullptr) return;
    menu->owner = window;
    // Opened by the keyboard, at the first item that can be chosen.
    for (int i = 0; byKeyboard && i < static_cast<int>(StandardItems().size()); ++i) {
        const WPARAM command = StandardItems()[static_cast<size_t>(i)].command;
        if (command == 0 || Greyed(window, command)) continue;
        menu->highlighted = i;
        break;
    }
    window_table::SetPlacement(dropped, Placed::DropDown);
    ShowWindow(dropped, SW_SHOWNA);
    UpdateWindow(dropped);
    SetCapture(dropped);
    bool ended = false;
    WPARAM chosen = 0;
    modal::Run(
        dropped, ended,
        [dropped, &chosen, &ended](MSG& msg) {
            Menu* down = window_table::ClassStateOf<Menu>(dropped);
            return down != nullptr && Take(*down, msg, chosen, ended);
        },
        MSGF_MENU);
    ReleaseCapture();
    if (IsWindow(dropped)) DestroyWindow(dropped);
    if (chosen != 0 && IsWindow(window)) PostMessage(window, WM_SYSCOMMAND, chosen, 0);
}

void MoveByKeys(HWND window)
{
    RECT start{};
    if (!GetWindowRect(window, &start)) return;
    const int w = start.right - start.left, h = start.bottom - start.top;
    SetCapture(window);
    bool ended = false;
    modal::Run(
        window, ended,
        [window, &start, &ended, w, h](MSG& msg) {
            if (window_table::ActiveWindow() != window) {
                ended = true;  // the window lost the activation: it stays where it is
                return false;
            }
            RECT now{};
            GetWindowRect(window, &now);
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                const int dx = msg.wParam == VK_LEFT    ? -MoveStep
                               : msg.wParam == VK_RIGHT ? MoveStep
                                                        : 0;
                const int dy = msg.wParam == VK_UP     ? -MoveStep
                               : msg.wParam == VK_DOWN ? MoveStep
                                                       : 0;
                if (dx != 0 || dy != 0) MoveWindow(window, now.left + dx, now.top + dy, w, h, TRUE);
                if (msg.wParam == VK_ESCAPE) MoveWindow(window, start.left, start.top, w, h, TRUE);
                ended = msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE;
                return true;
            }
            if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSKEYUP) return true;
            if (msg.message == WM_UNTYPABLECHAR) return true;
            if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK) {
                ended = msg.message != WM_MOUSEMOVE;
                return true;
            }
            return false;
        },
        MSGF_MENU);
    ReleaseCapture();
}

}  // namespace

RECT ItemRect(int index) { return ItemRectIn(index, Width()); }

bool Command(HWND window, WPARAM command)
{
    const bool hasMenu = (GetWindowLong(window, GWL_STYLE) & WS_SYSMENU) != 0;
    switch (command & 0xFFF0) {
    case SC_MOUSEMENU:
    case SC_KEYMENU:
        if (hasMenu) Track(window, (command & 0xFFF0) == SC_KEYMENU);
        return true;
    case SC_MOVE: MoveByKeys(window); return true;
    default: return false;
    }
}

HWND DroppedDown()
{
    const Menu* menu = Down();
    return menu != nullptr ? menu->window : 0;
}

int Highlighted()
{
    const Menu* menu = Down();
    return menu != nullptr ? menu->highlighted : -1;
}

}  // namespace system_menu
