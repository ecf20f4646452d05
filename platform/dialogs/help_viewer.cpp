// The help engine: WinHelp and the help window (see help_viewer.h).
//
// The window draws everything itself on one canvas (frame, caption, text,
// Close button) and has no child windows, so the keys always reach it and no
// control can keep them from it.
#include "platform/dialogs/help_viewer.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/backend.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/dialogs/system_menu.h"
#include "platform/drawing/gdi.h"
#include "platform/drawing/text.h"
#include "platform/monitors.h"

namespace help {

namespace {

constexpr const char* HelpClass = "OrvaneHelp";
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;

constexpr int ClientWidth = 420;  // pixels inside the frame
constexpr int Margin = 10;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int MaxTextLines = 24;  // taller texts scroll

// The help window's class state, owned by the window and freed with it.
struct State : window_table::ClassState {
    HWND window = 0;
    // file and topic point to entries of resources::HelpFiles() and are not owned, so those tables
    // must outlive the window.
    const File* file = nullptr;
    const Topic* topic = nullptr;
    std::vector<text::Line> lines;
    // Index in lines of the top line shown. Show sets it to 0 and ScrollTo keeps it between 0 and
    // MaxFirst.
    int first = 0;
    bool active = false;
    // True from a press on Close until the mouse button is released, even with the pointer
    // elsewhere; pressed is true only while the pointer is also over Close.
    bool mouseDown = false;
    bool pressed = false;
};

const text::Font& BodyFont() { return text::DialogFont(); }
const text::Font& TitleFont() { return text::Get(10, true); }
int LineHeight() { return text::MetricsOf(BodyFont()).lineHeight; }
int TitleHeight() { return text::MetricsOf(TitleFont()).lineHeight; }

int TextTop()
{
    return dialog::BorderWidth + dialog::CaptionHeight + Margin + TitleHeight() + Margin / 2;
}
int VisibleLines(const State& state)
{
    return std::min<int>(MaxTextLines, std::max<int>(1, static_cast<int>(state.lines.size())));
}
int MaxFirst(const State& state)
{
    return std::max(0, static_cast<int>(state.lines.size()) - VisibleLines(state));
}
int WindowWidth() { return ClientWidth + 2 * dialog::BorderWidth; }
int WindowHeight(const State& state)
{
    return TextTop() + VisibleLines(state) * LineHeight() + Margin + ButtonHeight + Margin +
           dialog::BorderWidth;
}

// The state of the open help window, or null.
State* Open()
{
    for (HWND window : window_table::StackingOrder()) {
        if (State* state = window_table::ClassStateOf<State>(window)) return state;
    }
    return nullptr;
}

RECT CloseButtonRect(const State& state)
{
    // w - ButtonWidth and w + ButtonWidth differ by 150, an even number, so halving rounds both
    // alike and the button stays exactly 75 pixels wide.
    const int w = WindowWidth();
    const int top = TextTop() + VisibleLines(state) * LineHeight() + Margin;
    return draw::Rect((w - ButtonWidth) / 2, top, (w + ButtonWidth) / 2, top + ButtonHeight);
}

// Only A to Z change, so the comparison does not depend on a locale; other bytes must match
// exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::string_view BaseName(std::string_view path)
{
    // The colon counts as a separator too, so both C:\HELP\CONTROL.HLP and C:CONTROL.HLP give
    // CONTROL.HLP. A path that ends in a separator gives an empty name.
    const size_t slash = path.find_last_of("/\\:");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const File* FindFile(const char* path)
{
    if (path == nullptr) return nullptr;
    for (const File& file : resources::HelpFiles()) {
        if (SameName(BaseName(path), file.name)) return &file;
    }
    return nullptr;
}

const Topic* FindTopic(const File& file, DWORD context)
{
    for (const Topic& topic : file.topics) {
        // A topic without text is passed over and the search goes on, so a later entry with the
        // same context can still match.
        if (topic.context == context && topic.text != nullptr && topic.text[0] != '\0')
            return &topic;
    }
    return nullptr;
}

void Paint(const State& state)
{
    using namespace draw::colour;
    if (state.window == 0 || !IsWindowVisible(state.window) || state.topic == nullptr) return;
    RECT rect{};
    GetClientRect(state.window, &rect);
    draw::Canvas canvas(rect.right, rect.bottom, Face);
    dialog::PaintBorder(canvas, state.file->caption, Style, state.active);

    const int left = dialog::BorderWidth + Margin,
              right = rect.right - dialog::BorderWidth - Margin;
    const int panelTop = dialog::BorderWidth + dialog::CaptionHeight + Margin / 2;
    const int textBottom = TextTop() + VisibleLines(state) * LineHeight();
    const RECT panel = draw::Rect(left - 4, panelTop, right + 4, textBottom + 4);
    canvas.Fill(panel, WindowBackground);
    canvas.Bevel(panel, false, 1);
    text::Layout layout;
    layout.wrap = false;
    layout.prefix = false;
    text::DrawInRect(TitleFont(), canvas, draw::Rect(left, panelTop + Margin / 2, right, TextTop()),
                     state.topic->title, layout, Text);
    for (int i = 0; i < VisibleLines(state); ++i) {
        const size_t index = static_cast<size_t>(state.first + i);
        if (index >= state.lines.size()) break;
        text::DrawLine(BodyFont(), canvas, left, TextTop() + i * LineHeight(),
                       state.lines[index].text, Text);
    }

    controls::Control button;
    button.kind = controls::Kind::Button;
    button.style = BS_DEFPUSHBUTTON;
    button.text = "Close";
    const RECT place = CloseButtonRect(state);
    button.width = place.right - place.left;
    button.height = place.bottom - place.top;
    button.pressed = state.pressed;
    draw::Canvas face(button.width, button.height, Face);
    controls::Paint(button, face);
    for (int y = 0; y < button.height; ++y) {
        for (int x = 0; x < button.width; ++x)
            canvas.Set(place.left + x, place.top + y, face.At(x, y));
    }

    if (const HDC dc = GetDC(state.window); dc != 0) {
        draw::Blit(dc, 0, 0, canvas);
        ReleaseDC(state.window, dc);
    }
}

// Beside the window that asked (its top-level window), on its monitor, not
// over it where there is room; centred when no window asked.
void Place(HWND window, HWND caller, int16_t w, int16_t h)
{
    const HWND near = window_table::TopLevelOf(caller);
    RECT nearRect{};
    if (near == 0 || near == window || !IsWindowVisible(near) || !GetWindowRect(near, &nearRect)) {
        const RECT monitor = monitors::ForCentring();
        MoveWindow(window, monitor.left + (monitor.right - monitor.left - w) / 2,
                   std::max<int>(monitor.top, monitor.top + (monitor.bottom - monitor.top - h) / 2),
                   w, h, TRUE);
        window_table::SetPlacement(window, Placed::Centred);
        return;
    }
    const RECT beside =
        monitors::Beside(nearRect, w, h, monitors::Holding(nearRect), monitors::Gap);
    MoveWindow(window, beside.left, beside.top, w, h, TRUE);
    window_table::SetPlacement(window, Placed::Beside, near);
}

void Show(State& state, const File& file, const Topic& topic, HWND caller)
{
    state.file = &file;
    state.topic = &topic;
    text::Layout layout;
    layout.prefix = false;
    state.lines = text::LayOut(BodyFont(), topic.text, ClientWidth - 2 * Margin, layout);
    state.first = 0;
    SetWindowText(state.window, file.caption);
    const int w = WindowWidth();
    const int h = std::min<int>(WindowHeight(state), GetSystemMetrics(SM_CYSCREEN));
    Place(state.window, caller, static_cast<int16_t>(w), static_cast<int16_t>(h));
}

// Callers pass the line they would like, even below 0 or past the end. With 30 lines and 24
// visible, Page Down from 0 asks for 24 and gets 6. Without a change nothing is repainted.
void ScrollTo(State& state, int first)
{
    first = std::clamp(first, 0, MaxFirst(state));
    if (first == state.first) return;
    state.first = first;
    Paint(state);
}

LRESULT HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto made = std::make_unique<State>();
        made->window = window;
        window_table::SetClassState(window, std::move(made));
        return 0;
    }
    State* found = window_table::ClassStateOf<State>(window);
    if (found == nullptr) return DefWindowProc(window, message, wParam, lParam);
    State& state = *found;
    switch (message) {
    case WM_NCACTIVATE:
        state.active = wParam != 0;
        Paint(state);
        return TRUE;
    case WM_ERASEBKGND: return TRUE;  // painting covers the whole window
    case WM_PAINT: Paint(state); return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_ESCAPE:
        case VK_RETURN:
        case VK_SPACE: PostMessage(window, WM_CLOSE, 0, 0); return 0;
        case VK_UP: ScrollTo(state, state.first - 1); return 0;
        case VK_DOWN: ScrollTo(state, state.first + 1); return 0;
        case VK_PRIOR: ScrollTo(state, state.first - VisibleLines(state)); return 0;
        case VK_NEXT: ScrollTo(state, state.first + VisibleLines(state)); return 0;
        case VK_HOME: ScrollTo(state, 0); return 0;
        case VK_END: ScrollTo(state, MaxFirst(state)); return 0;
        default: return 0;
        }
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            PostMessage(window, WM_CLOSE, 0, 0);
            return 0;
        }
        if (wParam == VK_SPACE) {
            SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if (system_menu::Command(window, wParam)) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (dialog::InRect(dialog::MenuBox(Style), lParam)) {
            SendMessage(window, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
            return 0;
        }
        if (dialog::InRect(CloseButtonRect(state), lParam)) {
            SetCapture(window);
            state.mouseDown = state.pressed = true;
            Paint(state);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (state.mouseDown && state.pressed != dialog::InRect(CloseButtonRect(state), lParam)) {
            state.pressed = !state.pressed;
            Paint(state);
        }
        return 0;
    case WM_LBUTTONUP:
        if (!state.mouseDown) return 0;
        ReleaseCapture();
        state.mouseDown = false;
        if (state.pressed) {
            state.pressed = false;
            PostMessage(window, WM_CLOSE, 0, 0);
        }
        Paint(state);
        return 0;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

HWND Window()
{
    const State* state = Open();
    return state != nullptr ? state->window : 0;
}

DWORD ShownContext()
{
    const State* state = Open();
    return state != nullptr && state->topic != nullptr ? state->topic->context : 0;
}

std::vector<std::string> ShownLines()
{
    std::vector<std::string> lines;
    if (const State* state = Open()) {
        for (const text::Line& line : state->lines) lines.push_back(line.text);
    }
    return lines;
}

int FirstShownLine()
{
    const State* state = Open();
    return state != nullptr ? state->first : 0;
}

RECT CloseButtonRect()
{
    const State* state = Open();
    return CloseButtonRect(state != nullptr ? *state : State{});
}

}  // namespace help

BOOL WinHelp(HWND caller, const char* file, UINT command, DWORD data)
{
    using namespace help;
    if (command == HELP_QUIT) {
        if (const State* open = Open()) DestroyWindow(open->window);
        return TRUE;
    }
    if (command != HELP_CONTEXT) return FALSE;
    const File* found = FindFile(file);
    const Topic* topic = found != nullptr ? FindTopic(*found, data) : nullptr;
    if (topic == nullptr) return FALSE;
    State* state = Open();
    if (state == nullptr) {
        // On every call: a fresh layer forgets its classes.
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = HelpWindowProc;
        windowClass.hCursor = LoadCursor(0, IDC_ARROW);
        windowClass.lpszClassName = HelpClass;
        RegisterClass(&windowClass);
        // Hidden until it has its text and size; no owner, so it outlives the caller.
        const HWND window = CreateWindowEx(0, HelpClass, found->caption, Style & ~WS_VISIBLE, 0, 0,
                                           WindowWidth(), WindowHeight(State{}), 0, 0, 0, nullptr);
        state = window_table::ClassStateOf<State>(window);
        if (state == nullptr) return FALSE;
    }
    const HWND window = state->window;
    Show(*state, *found, *topic, caller);
    ShowWindow(window, SW_SHOWNORMAL);
    SetActiveWindow(window);
    if ((state = window_table::ClassStateOf<State>(window)) != nullptr) Paint(*state);
    return TRUE;
}
