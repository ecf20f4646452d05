// A dialog's border: the modal border, the caption bar with its system-menu box
// and the face, drawn the same for the help window.
#include "platform/dialogs/dialog_internal.h"
#include "platform/drawing/text.h"
#include "platform/monitor_rules.h"

namespace dialog {

// Both halves of lParam are signed 16-bit values: a low word of 0xFFFF means x = -1. Without the
// int16_t casts, a point left of or above the window would read as a large positive coordinate.
bool InRect(const RECT& rect, LPARAM lParam)
{
    return monitors::Holds(rect, POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                                       static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
}

RECT MenuBox(DWORD style)
{
    // WS_CAPTION covers more than one bit, so the whole mask is compared; a style with only part
    // of it counts as having no caption.
    if ((style & WS_CAPTION) != WS_CAPTION || (style & WS_SYSMENU) == 0) return RECT{};
    // One less than the caption height, because the bar's last row is the dividing line: 19 - 1 =
    // 18, so the box runs from 4,4 to 22,22, the square PaintBorder fills.
    const int size = CaptionHeight - 1;
    return draw::Rect(BorderWidth, BorderWidth, BorderWidth + size, BorderWidth + size);
}

RECT DragArea(DWORD style, int width)
{
    if ((style & WS_CAPTION) != WS_CAPTION) return RECT{};
    // MenuBox gives an empty rectangle when there is no system menu, and dragging then starts at
    // the border. With a box it starts at 22 + 1 = 23, where PaintBorder also starts the title's
    // area.
    const RECT box = MenuBox(style);
    // The box's right edge line belongs to it.
    const int left = box.right > box.left ? box.right + 1 : BorderWidth;
    return draw::Rect(left, BorderWidth, width - BorderWidth, BorderWidth + CaptionHeight);
}

void PaintBorder(const Record& dialog, draw::Canvas& canvas)
{
    PaintBorder(canvas, dialog.caption, dialog.style, dialog.active);
}

void PaintBorder(draw::Canvas& canvas, std::string_view caption, DWORD style, bool active)
{
    using namespace draw::colour;
    const int w = canvas.Width(), h = canvas.Height();
    const RECT all = draw::Rect(0, 0, w, h);
    canvas.Fill(all, Face);
    const BYTE band = active ? Caption : InactiveCaption;
    canvas.Frame(all, Frame);
    // Rings 1 and 2 take the band colour, between the dark lines at rings 0 and 3.
    for (int i = 1; i < BorderWidth - 1; ++i) canvas.Frame(draw::Inset(all, i), band);
    canvas.Frame(draw::Inset(all, BorderWidth - 1), Frame);
    if ((style & WS_CAPTION) != WS_CAPTION) return;
    const int top = BorderWidth, bottom = BorderWidth + CaptionHeight - 1;
    const RECT bar = draw::Rect(BorderWidth, top, w - BorderWidth, bottom);
    canvas.Fill(bar, band);
    canvas.HLine(BorderWidth, w - BorderWidth, bottom, Frame);
    int titleLeft = bar.left;
    if ((style & WS_SYSMENU) != 0) {
        // The system-menu box: a grey square with a bar, the way to Close.
        const int size = bottom - top;
        canvas.Fill(draw::Rect(bar.left, top, bar.left + size, bottom), Face);
        canvas.VLine(bar.left + size, top, bottom, Frame);
        // With top 4 and size 18, the handle spans 7 to 19 across and 12 to 15 down, and its
        // shadow falls one pixel right and below.
        const int barTop = top + size / 2 - 1;
        const RECT handle = draw::Rect(bar.left + 3, barTop, bar.left + size - 3, barTop + 3);
        canvas.Fill(handle, White);
        canvas.Frame(handle, Frame);
        canvas.HLine(handle.left + 1, handle.right + 1, handle.bottom, Shadow);
        canvas.VLine(handle.right, handle.top + 1, handle.bottom, Shadow);
        titleLeft = bar.left + size + 1;
    }
    text::Layout layout;
    layout.align = text::Align::Centre;
    layout.wrap = false;
    layout.prefix = false;
    const text::Font& font = text::Get(8, true);
    const int lineHeight = text::MetricsOf(font).lineHeight;
    // Centres the line in the 18 rows above the dividing line: a line height of 12 gives 4 + 3 =
    // 7.
    const int textTop = top + (bottom - top - lineHeight) / 2;
    text::DrawInRect(font, canvas, draw::Rect(titleLeft, textTop, bar.right, textTop + lineHeight),
                     caption, layout, active ? CaptionText : InactiveCaptionText);
}

}  // namespace dialog
