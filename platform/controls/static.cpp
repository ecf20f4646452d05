// STATIC: text labels (left, centred or right, word-wrapped unless
// SS_LEFTNOWORDWRAP) and icon pictures (SS_ICON, set with STM_SETICON).
#include "platform/controls/controls.h"
#include "platform/drawing/system_icons.h"
#include "platform/drawing/text.h"

namespace controls {

void PaintStatic(const Control& label, draw::Canvas& canvas)
{
    using namespace draw::colour;
    const RECT all = draw::Rect(0, 0, label.width, label.height);
    canvas.Fill(all, Face);
    const DWORD type = label.style & SS_TYPEMASK;
    if (type == SS_ICON) {
        system_icons::Draw(canvas, 0, 0, label.icon);
        return;
    }
    text::Layout layout;
    layout.align = type == SS_CENTER  ? text::Align::Centre
                   : type == SS_RIGHT ? text::Align::Right
                                      : text::Align::Left;
    layout.wrap = type != SS_LEFTNOWORDWRAP;
    layout.prefix = (label.style & SS_NOPREFIX) == 0;
    text::DrawInRect(text::DialogFont(), canvas, all, label.text, layout,
                     label.enabled ? Text : GreyText);
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Control* found = Find(window);
    if (found == nullptr) return DefWindowProc(window, message, wParam, lParam);
    Control& label = *found;
    LRESULT result = 0;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: {
        if ((label.style & SS_TYPEMASK) != SS_ICON) return 0;
        // The dialog manager gave the picture the icon's size when it was made.
        const HICON previous = label.icon;
        label.icon = wParam;
        Repaint(label);
        return previous;
    }
    case WM_LBUTTONDOWN: return 0;  // labels take no input
    default: break;
    }
    if (HandleCommon(label, message, wParam, lParam, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace controls
