// EDIT: a single line of text with a border and a caret. Masked fields show
// '*' for every character. Without ES_AUTOHSCROLL the text never scrolls, so
// the field takes only what fits its width; with it the text slides left to
// keep the caret in view. EM_LIMITTEXT caps the length. A character the field
// cannot take (it is full, or the character set has no such character) is
// refused with a beep.
//
// The text may be a password: it is changed only through the wipe calls, so
// that no copy of it is left behind in memory.
#include "platform/backend.h"
#include "platform/controls/controls.h"
#include "platform/drawing/text.h"
#include "platform/windows/user.h"
#include "platform/wipe.h"

namespace controls {

namespace {

void Changed(Control& edit)
{
    Repaint(edit);
    Notify(edit, EN_CHANGE);
}

}  // namespace

void PaintEdit(const Control& edit, draw::Canvas& canvas)
{
    using namespace draw::colour;
    const RECT all = draw::Rect(0, 0, edit.width, edit.height);
    canvas.Fill(all, edit.enabled ? WindowBackground : Face);
    if ((edit.style & WS_BORDER) != 0) canvas.Frame(all, Frame);
    const text::Font& font = text::DialogFont();
    const int lineHeight = text::MetricsOf(font).lineHeight;
    const int top = std::max(1, (edit.height - lineHeight) / 2);
    const RECT textRect = draw::Rect(EditMargin, top, edit.width - EditMargin + 1,
                                     std::min(edit.height - 1, top + lineHeight));
    text::Layout layout;
    layout.wrap = false;
    layout.prefix = false;
    const std::string everything = Shown(edit);
    // A scrolling field leaves out as many characters at its start as it takes
    // to keep the caret inside.
    size_t start = 0;
    if ((edit.style & ES_AUTOHSCROLL) != 0) {
        const int room = edit.width - 2 * EditMargin;
        const size_t caret = std::min(edit.caret, everything.size());
        while (start < caret &&
               text::Width(font, std::string_view(everything).substr(start, caret - start)) >
                   room) {
            ++start;
        }
    }
    const std::string shown = everything.substr(start);
    text::DrawInRect(font, canvas, textRect, shown, layout, edit.enabled ? Text : GreyText);
    if (edit.focused && edit.enabled) {
        const size_t caret = edit.caret >= start ? edit.caret - start : 0;
        const int x = EditMargin + text::Width(font, std::string_view(shown).substr(0, caret));
        canvas.VLine(std::min(x, edit.width - 2), textRect.top, textRect.bottom, Text);
    }
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Control* found = Find(window);
    if (found == nullptr) return DefWindowProc(window, message, wParam, lParam);
    Control& edit = *found;
    LRESULT result = 0;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_LIMITTEXT: edit.limit = wParam == 0 ? DefaultEditLimit : wParam; return 0;
    case WM_CHAR: {
        if (!edit.enabled) return 0;
        const char c = static_cast<char>(wParam & 0xFF);
        if (c == '\b') {
            if (edit.caret == 0) return 0;
            wipe::Erase(edit.text, --edit.caret, 1);
            Changed(edit);
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            if (!EditTakes(edit, c)) {
                MessageBeep(0);
                return 0;
            }
            wipe::Insert(edit.text, edit.caret++, c);
            Changed(edit);
        }
        return 0;
    }
    case WM_UNTYPABLECHAR:
        if (edit.enabled) MessageBeep(0);
        return 0;
    case WM_KEYDOWN:
        if (!edit.enabled) return 0;
        switch (wParam) {
        case VK_LEFT:
            if (edit.caret > 0) --edit.caret;
            break;
        case VK_RIGHT:
            if (edit.caret < edit.text.size()) ++edit.caret;
            break;
        case VK_HOME: edit.caret = 0; break;
        case VK_END: edit.caret = edit.text.size(); break;
        case VK_DELETE:
            if (edit.caret < edit.text.size()) {
                wipe::Erase(edit.text, edit.caret, 1);
                Changed(edit);
            }
            return 0;
        default: return 0;
        }
        Repaint(edit);
        return 0;
    case WM_LBUTTONDOWN:
        if (edit.enabled) SetFocus(window);
        return 0;
    default: break;
    }
    if (HandleCommon(edit, message, wParam, lParam, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace controls
