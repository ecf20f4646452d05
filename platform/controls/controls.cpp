// What the control classes share: their records, registration, notifications
// and painting onto the window.
#include "platform/controls/controls.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/dialogs/dialog_internal.h"
#include "platform/drawing/gdi.h"
#include "platform/drawing/text.h"
#include "platform/wipe.h"

namespace controls {

namespace {

// Changes ASCII letters only, whatever the locale, which is enough for the class names compared
// here.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

}  // namespace

BOOL RegisterClasses()
{
    // Registered on every call: a fresh layer forgets its classes, and a class
    // that is already there is simply kept.
    struct Entry {
        const char* name;
        WNDPROC procedure;
    };
    for (const Entry& entry : {Entry{"BUTTON", ButtonProc}, Entry{"EDIT", EditProc},
                               Entry{"STATIC", StaticProc}, Entry{"SCROLLBAR", ScrollBarProc}}) {
        // Fields not set below stay zero, so the class has no background brush; the controls paint
        // their own background.
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = entry.procedure;
        windowClass.hCursor = LoadCursor(0, IDC_ARROW);
        windowClass.lpszClassName = entry.name;
        RegisterClass(&windowClass);
    }
    return TRUE;
}

// Leaves *kind untouched when it returns false.
bool KindOfClass(std::string_view className, Kind* kind)
{
    if (SameName(className, "BUTTON"))
        *kind = Kind::Button;
    else if (SameName(className, "EDIT"))
        *kind = Kind::Edit;
    else if (SameName(className, "STATIC"))
        *kind = Kind::Static;
    else if (SameName(className, "SCROLLBAR"))
        *kind = Kind::ScrollBar;
    else
        return false;
    return true;
}

// Fills the record directly instead of through SetText, so making an edit neither repaints it nor
// sends EN_CHANGE to the parent.
bool Attach(HWND window, Kind kind, WORD id, DWORD style, std::string_view text, int width,
            int height)
{
    auto control = std::make_unique<Control>();
    control->kind = kind;
    control->window = window;
    control->id = id;
    control->style = style;
    control->text = std::string(text);
    control->caret = control->text.size();
    control->width = width;
    control->height = height;
    control->enabled = (style & WS_DISABLED) == 0;
    // The window owns the record from here on, so a pointer got from Find is good only while that
    // window exists.
    return window_table::SetClassState(window, std::move(control));
}

Control* Find(HWND window) { return window_table::ClassStateOf<Control>(window); }

// The order matters: the text is cut to the limit, stored, the caret moved and the control painted
// before the parent is told, so a handler that reads the control back finds it up to date.
void SetText(Control& control, std::string_view text)
{
    if (control.kind == Kind::Edit) text = text.substr(0, std::min(text.size(), control.limit));
    wipe::Assign(control.text, text);  // the old text may be a password
    // The old caret could lie beyond the end of a shorter new text.
    if (control.kind == Kind::Edit) control.caret = control.text.size();
    Repaint(control);
    if (control.kind == Kind::Edit) Notify(control, EN_CHANGE);
}

// Uses SendMessage, so the parent's handler has finished when this returns. A control without a
// parent tells nobody.
void Notify(const Control& control, WORD code)
{
    const HWND parent = GetParent(control.window);
    if (parent == 0) return;
    SendMessage(parent, WM_COMMAND, control.id, MAKELPARAM(control.window, code));
}

bool IsPushButton(const Control& control)
{
    if (control.kind != Kind::Button) return false;
    // The type is a number held in the low style bits, not a set of flags, so it is masked out and
    // compared whole. The kind is checked as well because other classes give these bits other
    // meanings.
    const DWORD type = control.style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsCheckBox(const Control& control)
{
    const DWORD type = control.style & BS_TYPEMASK;
    return control.kind == Kind::Button && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
}

bool IsRadioButton(const Control& control)
{
    const DWORD type = control.style & BS_TYPEMASK;
    return control.kind == Kind::Button && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

bool IsGroupBox(const Control& control)
{
    return control.kind == Kind::Button && (control.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// Filtering first means Find cannot give nullptr in the two loops below. For siblings A to E with
// WS_GROUP on A and C, asking for D gives C, D and E; asking for B gives A and B.
std::vector<HWND> GroupOf(HWND window)
{
    std::vector<HWND> siblings;
    for (HWND sibling : window_table::Children(GetParent(window))) {
        if (Find(sibling) != nullptr) siblings.push_back(sibling);
    }
    const auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.end()) return {};
    // Stays put when the window itself has WS_GROUP; with no such style before it, the group
    // starts at the first sibling.
    auto first = at;
    while (first != siblings.begin() && (Find(*first)->style & WS_GROUP) == 0) --first;
    // Starts one past the window, so that its own WS_GROUP does not end the group at once.
    auto last = at + 1;
    while (last != siblings.end() && (Find(*last)->style & WS_GROUP) == 0) ++last;
    return std::vector<HWND>(first, last);
}

void Paint(const Control& control, draw::Canvas& canvas)
{
    switch (control.kind) {
    case Kind::Button: PaintButton(control, canvas); break;
    case Kind::Edit: PaintEdit(control, canvas); break;
    case Kind::Static: PaintStatic(control, canvas); break;
    case Kind::ScrollBar: PaintScrollBar(control, canvas); break;
    }
}

namespace {

// Copies one rectangle of the canvas to the same place on the window.
void BlitPart(HDC dc, const draw::Canvas& canvas, const RECT& part)
{
    const int w = part.right - part.left, h = part.bottom - part.top;
    // Parts of a very small group box can be empty or inverted; they are skipped before a canvas
    // is made for them.
    if (w <= 0 || h <= 0) return;
    draw::Canvas piece(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) piece.Set(x, y, canvas.At(part.left + x, part.top + y));
    }
    draw::Blit(dc, part.left, part.top, piece);
}

}  // namespace

// Draws the whole control off screen first and then copies it, so the window never shows a
// half-painted state. Hidden or destroyed windows are left alone.
void Repaint(const Control& control)
{
    if (!IsWindow(control.window) || !IsWindowVisible(control.window)) return;
    draw::Canvas canvas(control.width, control.height, draw::colour::Face);
    Paint(control, canvas);
    const HDC dc = GetDC(control.window);
    if (dc == 0) return;
    if (IsGroupBox(control)) {
        // A group box is made after the controls it surrounds, so it draws
        // above them: only its frame and title go on the window.
        const int w = control.width, h = control.height, edge = GroupBoxEdge;
        // Capped at the height so that the title band does not reach below the canvas. With a size
        // of 100 by 50 and a title 13 high, the parts are the top 13 rows, columns 0..1 and 98..99
        // below them, and rows 48..49 between those columns.
        const int top = std::min(h, GroupBoxTitleHeight());
        BlitPart(dc, canvas, draw::Rect(0, 0, w, top));
        BlitPart(dc, canvas, draw::Rect(0, top, edge, h));
        BlitPart(dc, canvas, draw::Rect(w - edge, top, w, h));
        BlitPart(dc, canvas, draw::Rect(edge, h - edge, w - edge, h));
    } else {
        draw::Blit(dc, 0, 0, canvas);
    }
    ReleaseDC(control.window, dc);
}

// The masked form has as many characters as the text, so a caret index counts the same in both.
std::string Shown(const Control& edit)
{
    if ((edit.style & ES_PASSWORD) != 0) return std::string(edit.text.size(), '*');
    return edit.text;
}

bool EditTakes(const Control& edit, char c)
{
    // Checked before the style, so the limit holds for scrolling fields too.
    if (edit.text.size() >= edit.limit) return false;
    if ((edit.style & ES_AUTOHSCROLL) != 0) return true;
    // A masked field is measured by what it shows, so the typed character's own width plays no
    // part.
    const char shownChar = (edit.style & ES_PASSWORD) != 0 ? '*' : c;
    const text::Font& font = text::DialogFont();
    // With a width of 60 and margins of 3 there is room for 54 pixels: text 48 wide takes a
    // character of 6 but not one of 7.
    return text::Width(font, Shown(edit)) + text::Width(font, std::string_view(&shownChar, 1)) <=
           edit.width - 2 * EditMargin;
}

}  // namespace controls

namespace controls {

// EditProc and StaticProc call this after their own cases and go on to DefWindowProc when it
// returns false. The result starts at 0, which is the answer of the cases that set nothing.
bool HandleCommon(Control& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    case WM_ENABLE:
        control.enabled = wParam != 0;
        // A button disabled while held down would otherwise still count as held when it is enabled
        // again.
        if (!control.enabled) control.pressed = control.mouseDown = control.spaceDown = false;
        Repaint(control);
        return true;
    case WM_SETFOCUS: {
        control.focused = true;
        if (control.kind == Kind::Edit) control.caret = control.text.size();
        Repaint(control);
        const HWND window = control.window;  // the dialog may restyle buttons: no record after this
        dialog::ControlFocused(window);
        return true;
    }
    case WM_KILLFOCUS:
        control.focused = false;
        Repaint(control);
        return true;
    case WM_ERASEBKGND: *result = 1; return true;  // painting covers the whole control
    case WM_PAINT: Repaint(control); return true;
    case WM_SETTEXT: {
        const char* text = static_cast<const char*>(ParamAddress(lParam));
        // A null address clears the text.
        SetText(control, text != nullptr ? text : "");
        *result = TRUE;
        return true;
    }
    case WM_GETTEXT: {
        char* buffer = static_cast<char*>(ParamAddress(lParam));
        // A size of 0 must stop here: there is no room for the terminator, and the subtraction
        // below would wrap around.
        if (buffer == nullptr || wParam == 0) return true;
        // wParam counts the terminator: a buffer of 5 gets "secr" of "secret" and a zero byte, and
        // the result is 4.
        const size_t length = std::min<size_t>(control.text.size(), wParam - 1u);
        control.text.copy(buffer, length);
        buffer[length] = '\0';
        wipe::Registers();  // the text may be a password, copied through them
        *result = static_cast<LRESULT>(length);
        return true;
    }
    // Does not count the terminator, so a buffer for WM_GETTEXT needs one byte more.
    case WM_GETTEXTLENGTH: *result = static_cast<LRESULT>(control.text.size()); return true;
    case WM_DESTROY: return true;  // the window frees the record after this
    default: return false;
    }
}

}  // namespace controls
