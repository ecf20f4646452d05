// SCROLLBAR: a horizontal bar control (SBS_HORZ) with an arrow at each end
// and a thumb in the trough, and the SB_CTL calls that set its range and
// position.
//
// The bar only reports: the mouse and the keys become WM_HSCROLL to the parent
// (wParam the SB_ code, lParam MAKELPARAM(position for SB_THUMBTRACK and
// SB_THUMBPOSITION else 0, the bar)), and the parent moves the thumb with
// SetScrollPos. While the thumb is dragged it is drawn where the mouse has it,
// but the position stays until the parent sets it.
//
// A new bar has the empty range 0..0, position 0 and no thumb. SetScrollRange
// takes a maximum below the minimum as the minimum, and keeps the position in
// the new range; SetScrollPos clamps the position into the range.
#include <algorithm>

#include "platform/backend.h"
#include "platform/controls/controls.h"
#include "platform/windows/timers.h"

namespace controls {

namespace {

// The bar uses this one id for both the delay and the repeat, so setting the timer again replaces
// the interval rather than adding a second timer.
constexpr UINT RepeatTimer = 1;
constexpr WPARAM VK_PRIOR = 0x21;  // Page Up
constexpr WPARAM VK_NEXT = 0x22;   // Page Down

// Only the low 16 bits of the position travel in lParam, so -5 reaches the parent as 65531. The
// parent's handler has run when this returns, and it may have moved, disabled or destroyed the
// bar.
void Send(const Control& bar, WPARAM code, int position = 0)
{
    const HWND parent = GetParent(bar.window);
    if (parent == 0) return;
    SendMessage(parent, WM_HSCROLL, code, MAKELPARAM(static_cast<WORD>(position), bar.window));
}

WPARAM CodeOf(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    // Stands for PageDown. None and Thumb would end up here too, so callers must rule them out
    // first, as the mouse press and the timer do.
    default: return SB_PAGEDOWN;
    }
}

// std::clamp needs the minimum to be no greater than the maximum. SetScrollRange keeps it so, and
// a new record starts with 0 and 0.
int Clamp(const Control& bar, int position)
{
    return std::clamp(position, bar.minimum, bar.maximum);
}

int ShownPosition(const Control& bar)
{
    // During a drag the parent can set the position without the drawn thumb jumping away from the
    // mouse.
    return bar.held == ScrollPart::Thumb ? bar.trackPosition : bar.position;
}

// Gives nullptr for a window that isn't a scroll bar and for a kind other than SB_CTL; the public
// calls then change nothing and report 0.
Control* BarOf(HWND window, int kind)
{
    Control* bar = Find(window);
    return bar != nullptr && bar->kind == Kind::ScrollBar && kind == SB_CTL ? bar : nullptr;
}

// Ends whatever the mouse held: the final thumb position, then SB_ENDSCROLL.
void Release(HWND window)
{
    Control* bar = Find(window);
    if (bar == nullptr || bar->held == ScrollPart::None) return;
    const bool thumb = bar->held == ScrollPart::Thumb;
    // Kept aside because the record may change or go once messages are sent.
    const int tracked = bar->trackPosition;
    // Cleared before the capture is given up and the parent is told, so a nested call of Release
    // finds nothing held and the parent hears the end only once.
    bar->held = ScrollPart::None;
    bar->repeating = false;
    KillTimer(window, RepeatTimer);
    ReleaseCapture();
    // With nothing held, the thumb is drawn at the stored position again. It stays at the place it
    // was dropped only if the parent answers the next message with SetScrollPos.
    Repaint(*bar);
    if (thumb) Send(*bar, SB_THUMBPOSITION, tracked);
    // Looked up again because the parent may have destroyed the bar while handling the thumb
    // position.
    if ((bar = Find(window)) != nullptr) Send(*bar, SB_ENDSCROLL);
}

// An arrow pointing left (or right), centred in the box.
void Arrow(draw::Canvas& canvas, const RECT& box, bool left, BYTE entry)
{
    const int h = box.bottom - box.top, w = box.right - box.left;
    // A box 16 high gives 14 / 5 = 2, so the arrow has three columns of 1, 3 and 5 pixels.
    const int half = std::max(1, (h - 2) / 5);  // rows above and below the middle at the base
    const int cx = box.left + (w - half - 1) / 2, cy = box.top + (h - 1) / 2;
    for (int i = 0; i <= half; ++i) {
        // Column i is 2 * i + 1 pixels high. Counting x from the left puts the tip there; counting
        // it from the right mirrors the same shape.
        const int x = left ? cx + i : cx + half - i;
        canvas.VLine(x, cy - i, cy + i + 1, entry);
    }
}

void ArrowBox(draw::Canvas& canvas, const RECT& box, bool left, bool pressed, bool enabled)
{
    using namespace draw::colour;
    canvas.Fill(box, Face);
    canvas.Frame(box, Frame);
    const RECT inner = draw::Inset(box, 1);
    if (pressed) {
        canvas.HLine(inner.left, inner.right, inner.top, Shadow);
        canvas.VLine(inner.left, inner.top, inner.bottom, Shadow);
    } else {
        canvas.Bevel(inner, true, 1);
    }
    // The pressed arrow moves one pixel right and down, which together with the shadow lines makes
    // the box look pushed in.
    const int shift = pressed ? 1 : 0;
    Arrow(canvas,
          draw::Rect(box.left + shift, box.top + shift, box.right + shift, box.bottom + shift),
          left, enabled ? Text : GreyText);
}

}  // namespace

// Painting, hit testing and dragging all take their geometry from here, so a change to the layout
// keeps what is drawn and what can be clicked in step. It reads the size and range from the record
// but the position from the argument, since a dragged thumb is drawn away from the stored
// position.
ScrollLayout LayOutScrollBar(const Control& bar, int position)
{
    ScrollLayout layout{};
    // A bar of 200 by 16 gets arrows 16 wide and a trough from 16 up to 184. One of 30 by 16 gets
    // arrows of 10, so that a third of it is left for the trough.
    layout.arrow = std::max(0, std::min(bar.height, bar.width / 3));
    layout.troughLeft = layout.arrow;
    layout.troughRight = bar.width - layout.arrow;
    const int trough = layout.troughRight - layout.troughLeft;
    // The trough must be wider than the thumb, not just equal, so that the thumb has at least one
    // pixel to travel. At 39 by 16 the arrows and the trough are all 13 wide and there is no
    // thumb; at 40 the trough is 14 and a thumb of 13 appears.
    layout.thumbWidth = bar.maximum > bar.minimum && trough > layout.arrow ? layout.arrow : 0;
    layout.thumbLeft = layout.troughLeft;
    if (layout.thumbWidth > 0) {
        const int travel = trough - layout.thumbWidth, range = bar.maximum - bar.minimum;
        const int offset = Clamp(bar, position) - bar.minimum;
        // Offset times travel over range, rounded to the nearest pixel by adding half the divisor.
        // In the 200 by 16 bar with range 0 to 100, position 30 gives (2 * 30 * 152 + 100) / 200 =
        // 46, so the thumb starts at 62. The range can't be 0 here, because then there is no
        // thumb.
        layout.thumbLeft += (2 * offset * travel + range) / (2 * range);
    }
    return layout;
}

int ScrollPositionAt(const Control& bar, int thumbLeft)
{
    // Only the widths are used, so any position would do for this layout.
    const ScrollLayout layout = LayOutScrollBar(bar, bar.minimum);
    const int travel = layout.troughRight - layout.troughLeft - layout.thumbWidth;
    // Without a thumb there is nothing to convert, and a travel of 0 would be divided by below.
    if (layout.thumbWidth == 0 || travel <= 0) return bar.minimum;
    // Dragging beyond either end of the trough gives the end of the range.
    const int offset = std::clamp(thumbLeft - layout.troughLeft, 0, travel);
    const int range = bar.maximum - bar.minimum;
    // The layout's formula turned round. In the same bar a thumb at 62 has offset 46, and (2 * 46
    // * 100 + 152) / 304 gives 30 again. When the range has more steps than the travel has pixels,
    // some positions can't be reached by dragging.
    return bar.minimum + (2 * offset * range + travel) / (2 * travel);
}

ScrollPart ScrollPartAt(const Control& bar, int position, int x, int y)
{
    // While the mouse is captured it can be outside the bar. None then differs from the held part,
    // so an arrow looks released and the repeat pauses.
    if (x < 0 || y < 0 || x >= bar.width || y >= bar.height) return ScrollPart::None;
    const ScrollLayout layout = LayOutScrollBar(bar, position);
    if (x < layout.troughLeft) return ScrollPart::LineUp;
    if (x >= layout.troughRight) return ScrollPart::LineDown;
    // With an empty range the trough doesn't react, though the arrows still do.
    if (layout.thumbWidth == 0) return ScrollPart::None;
    if (x < layout.thumbLeft) return ScrollPart::PageUp;
    if (x >= layout.thumbLeft + layout.thumbWidth) return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

void PaintScrollBar(const Control& bar, draw::Canvas& canvas)
{
    using namespace draw::colour;
    const int w = bar.width, h = bar.height;
    const ScrollLayout layout = LayOutScrollBar(bar, ShownPosition(bar));
    // The trough: white and grey on alternate pixels, a lighter grey than the face.
    for (int y = 0; y < h; ++y) {
        for (int x = layout.troughLeft; x < layout.troughRight; ++x) {
            canvas.Set(x, y, (x + y) % 2 == 0 ? White : Face);
        }
    }
    canvas.Frame(draw::Rect(0, 0, w, h), Frame);
    // Uses the shown position so that the test agrees with the thumb drawn below. It matters only
    // for the arrows: a held page part has no pressed look.
    const bool overHeld = ScrollPartAt(bar, ShownPosition(bar), bar.mouseX, bar.mouseY) == bar.held;
    ArrowBox(canvas, draw::Rect(0, 0, layout.arrow, h), true,
             bar.held == ScrollPart::LineUp && overHeld, bar.enabled);
    ArrowBox(canvas, draw::Rect(w - layout.arrow, 0, w, h), false,
             bar.held == ScrollPart::LineDown && overHeld, bar.enabled);
    // A disabled bar shows its trough without a thumb, though the layout still has one.
    if (layout.thumbWidth > 0 && bar.enabled) {
        const RECT thumb = draw::Rect(layout.thumbLeft, 0, layout.thumbLeft + layout.thumbWidth, h);
        canvas.Fill(thumb, Face);
        canvas.Frame(thumb, Frame);
        canvas.Bevel(draw::Inset(thumb, 1), true, 1);
        if (bar.focused) canvas.DottedFrame(draw::Inset(thumb, 3), Frame);
    } else if (bar.focused) {
        // With no thumb to carry it, the focus mark goes round the trough.
        canvas.DottedFrame(draw::Rect(layout.troughLeft + 1, 2, layout.troughRight - 1, h - 2),
                           Frame);
    }
}

LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Control* found = Find(window);
    if (found == nullptr) return DefWindowProc(window, message, wParam, lParam);
    Control& bar = *found;
    // The cast to a signed type matters while the mouse is captured: left of the bar, 0xFFFB has
    // to be read as -5 and not as 65531.
    const int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
    LRESULT result = 0;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!bar.enabled) return 0;
        if ((bar.style & WS_TABSTOP) != 0) SetFocus(window);
        // Taking the focus runs other handlers, which may destroy this bar, so the record is
        // fetched again and the older reference is not used.
        Control* again = Find(window);
        if (again == nullptr) return 0;
        const ScrollPart part = ScrollPartAt(*again, again->position, x, y);
        if (part == ScrollPart::None) return 0;
        // Keeps the moves and the release coming here when the mouse leaves the bar.
        SetCapture(window);
        again->held = part;
        again->repeating = false;
        again->mouseX = x;
        again->mouseY = y;
        if (part == ScrollPart::Thumb) {
            again->trackPosition = again->position;
            // Remembers where on the thumb it was taken, so that it doesn't jump under the mouse.
            // A thumb at 62 pressed at x 70 gives 8; with the mouse at 90 its left edge then
            // belongs at 82.
            again->grabOffset = x - LayOutScrollBar(*again, again->position).thumbLeft;
            Repaint(*again);
            return 0;
        }
        Repaint(*again);
        // Started before the parent is told: if its handler ends the hold or destroys the bar, no
        // timer is started afterwards. The record isn't touched after the send either.
        SetTimer(window, RepeatTimer, ScrollRepeatDelay, nullptr);
        Send(*again, CodeOf(part));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (bar.held == ScrollPart::None) return 0;
        bar.mouseX = x;
        bar.mouseY = y;
        if (bar.held == ScrollPart::Thumb) {
            const int tracked = ScrollPositionAt(bar, x - bar.grabOffset);
            // Several pixels can stand for one position; the parent hears only of real changes.
            if (tracked == bar.trackPosition) return 0;
            bar.trackPosition = tracked;
            Repaint(bar);
            // The stored position is left alone, so the parent may follow the drag or wait for the
            // final position.
            Send(bar, SB_THUMBTRACK, tracked);
        } else {
            Repaint(bar);  // the arrow looks pressed only while the mouse is on it
        }
        return 0;
    case WM_LBUTTONUP:
        if (bar.held != ScrollPart::None) {
            // The last mouse place is recorded for the repaint; the final position sent is the one
            // from the latest move that changed it.
            bar.mouseX = x;
            bar.mouseY = y;
            Release(window);
        }
        return 0;
    case WM_TIMER: {
        // Other timers go on to the common and default handling.
        if (wParam != RepeatTimer) break;
        // A tick can still arrive after the hold has ended, and a held thumb doesn't repeat.
        if (bar.held == ScrollPart::None || bar.held == ScrollPart::Thumb) {
            KillTimer(window, RepeatTimer);
            return 0;
        }
        if (!window_table::KeyHeld(VK_LBUTTON)) {
            Release(window);  // the release went elsewhere (the capture was taken)
            return 0;
        }
        // The first tick comes after the long delay of 400 and switches the timer to the interval
        // of 50 for the rest of the hold.
        if (!bar.repeating) {
            bar.repeating = true;
            SetTimer(window, RepeatTimer, ScrollRepeatInterval, nullptr);
        }
        // A page part repeats only while the thumb has not reached the mouse.
        if (ScrollPartAt(bar, bar.position, bar.mouseX, bar.mouseY) == bar.held)
            Send(bar, CodeOf(bar.held));
        return 0;
    }
    case WM_KEYDOWN: {
        // Keys only send codes and set neither a hold nor the timer; holding one down repeats
        // through the keyboard's own repeated WM_KEYDOWN messages.
        if (!bar.enabled) return 0;
        switch (wParam) {
        case VK_LEFT:
        case VK_UP: Send(bar, SB_LINEUP); break;
        case VK_RIGHT:
        case VK_DOWN: Send(bar, SB_LINEDOWN); break;
        case VK_PRIOR: Send(bar, SB_PAGEUP); break;
        case VK_NEXT: Send(bar, SB_PAGEDOWN); break;
        case VK_HOME: Send(bar, SB_TOP); break;
        case VK_END: Send(bar, SB_BOTTOM); break;
        default: break;
        }
        return 0;
    }
    case WM_KEYUP:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            // Closes a run of key codes as Release closes a mouse hold, so the parent gets the
            // same end signal from both.
            if (bar.enabled) Send(bar, SB_ENDSCROLL);
            break;
        default: break;
        }
        return 0;
    case WM_ENABLE:
        if (wParam == 0 && bar.held != ScrollPart::None) {
            // Dropped before the common handling repaints, so the disabled bar is drawn with no
            // arrow pressed. The break rather than a return lets HandleCommon store the new state.
            bar.held = ScrollPart::None;
            KillTimer(window, RepeatTimer);
        }
        break;
    default: break;
    }
    if (HandleCommon(bar, message, wParam, lParam, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace controls

// ---- The calls of user.h ------------------------------------------------------------

int SetScrollPos(HWND window, int kind, int position, BOOL redraw)
{
    controls::Control* bar = controls::BarOf(window, kind);
    if (bar == nullptr) return 0;
    const int old = bar->position;
    // No message goes to the parent, so it can call this from its WM_HSCROLL handler without
    // starting a loop. During a drag the new position is stored, but the thumb stays with the
    // mouse.
    bar->position = controls::Clamp(*bar, position);
    if (redraw) controls::Repaint(*bar);
    return old;
}

int GetScrollPos(HWND window, int kind)
{
    const controls::Control* bar = controls::BarOf(window, kind);
    // A bar at position 0 and a window that isn't a bar both give 0; callers can't tell them apart
    // by this.
    return bar != nullptr ? bar->position : 0;
}

void SetScrollRange(HWND window, int kind, int minimum, int maximum, BOOL redraw)
{
    controls::Control* bar = controls::BarOf(window, kind);
    if (bar == nullptr) return;
    bar->minimum = minimum;
    // Asking for 10 to 5 gives 10 to 10, an empty range without a thumb. This upholds the order
    // that Clamp relies on.
    bar->maximum = std::max(minimum, maximum);
    // Both ends must be set first. A position of 80 becomes 50 when the range shrinks to 0 to 50,
    // and the parent is not told.
    bar->position = controls::Clamp(*bar, bar->position);
    if (redraw) controls::Repaint(*bar);
}

// Either pointer may be null when the caller wants only the other end. For a window that isn't a
// bar both results are set to 0, so they never stay uninitialised.
void GetScrollRange(HWND window, int kind, int* minimum, int* maximum)
{
    const controls::Control* bar = controls::BarOf(window, kind);
    if (minimum != nullptr) *minimum = bar != nullptr ? bar->minimum : 0;
    if (maximum != nullptr) *maximum = bar != nullptr ? bar->maximum : 0;
}
