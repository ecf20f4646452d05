// BUTTON: push buttons and default push buttons, check boxes, radio buttons
// (the automatic kinds keep their own check) and group boxes.
//
// A group box takes no input. Since it is made after the controls inside it,
// it lies above them for the mouse as well: it hands mouse messages on to the
// control below the pointer.
#include <cmath>

#include "platform/backend.h"
#include "platform/controls/controls.h"
#include "platform/drawing/text.h"

namespace controls {

namespace {

// These bits lie above the check value, which is 0 or 1, so BM_GETSTATE can combine all three in
// one result.
constexpr LRESULT StatePressed = 0x0004;
constexpr LRESULT StateFocus = 0x0008;
constexpr int MarkSize = 13;  // the check box's square and the radio button's circle
constexpr int MarkGap = 4;    // pixels between the mark and the text

bool Inside(const Control& button, LPARAM lParam)
{
    // The coordinates are signed: while the mouse is captured the pointer may be left of or above
    // the button, and 0xFFFB then reads as -5, which is outside.
    const int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
    return x >= 0 && y >= 0 && x < button.width && y < button.height;
}

void SetPressed(Control& button, bool pressed)
{
    // Mouse moves during a press call this again and again; only a real change repaints.
    if (button.pressed == pressed) return;
    button.pressed = pressed;
    Repaint(button);
}

void SetCheck(Control& button, UINT check)
{
    // Any value other than zero counts as checked, so the comparison below and BM_GETCHECK deal
    // only with 0 and 1.
    check = check != 0 ? 1 : 0;
    if (button.check == check) return;
    button.check = check;
    Repaint(button);
}

// Relies on the mouse messages having consecutive numbers, from the move to the middle button's
// double click.
bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

// Sends a group box's mouse message to the topmost control made before it that
// lies under the pointer; a disabled one takes nothing, as the queue would do.
LRESULT PassMouseOn(const Control& box, UINT message, WPARAM wParam, LPARAM lParam)
{
    RECT own{};
    GetWindowRect(box.window, &own);
    // Into screen coordinates, the same ones the siblings' rectangles are in.
    const int x = own.left + static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const int y = own.top + static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
    const std::vector<HWND> siblings = window_table::Children(GetParent(box.window));
    bool below = false;
    // Walked from the end, so controls made later come first. Those met before the box itself lie
    // above it and are passed over; the first match after it is the topmost one below.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (*it == box.window) {
            below = true;
            continue;
        }
        const Control* other = Find(*it);
        // Other group boxes are skipped too, so boxes that overlap do not hand a message back and
        // forth.
        if (!below || other == nullptr || IsGroupBox(*other) || !IsWindowVisible(*it)) continue;
        RECT rect{};
        GetWindowRect(*it, &rect);
        if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) continue;
        // Ends the search: a disabled control still covers whatever lies beneath it.
        if (!IsWindowEnabled(*it)) return 0;
        // The position is made relative to the receiver: screen x 120 over a control whose left
        // edge is at 100 arrives as 20.
        return SendMessage(
            *it, message, wParam,
            MAKELPARAM(static_cast<WORD>(x - rect.left), static_cast<WORD>(y - rect.top)));
    }
    return 0;
}

const text::Font& Font() { return text::DialogFont(); }

// The caption of a check box or radio button right of its mark, vertically
// centred, with the focus mark around it.
void PaintLabel(const Control& button, draw::Canvas& canvas, int left)
{
    using namespace draw::colour;
    const int lineHeight = text::MetricsOf(Font()).lineHeight;
    const int top = (button.height - lineHeight) / 2;
    const RECT textRect = draw::Rect(left, top, button.width, top + lineHeight);
    text::Layout layout;
    layout.wrap = false;
    text::DrawInRect(Font(), canvas, textRect, button.text, layout,
                     button.enabled ? Text : GreyText);
    if (button.focused) {
        // The width is measured on the text as laid out, since that is what gets drawn, and not on
        // the raw caption.
        std::string plain;
        for (const text::Line& line : text::LayOut(Font(), button.text, 0, layout))
            plain += line.text;
        // Two pixels of room on each side of the text, but never past the control's right edge.
        const int right = std::min(button.width, left + text::Width(Font(), plain) + 2);
        canvas.DottedFrame(draw::Rect(left - 2, textRect.top - 1, right, textRect.bottom + 1),
                           Frame);
    }
}

void PaintCheckBox(const Control& box, draw::Canvas& canvas)
{
    using namespace draw::colour;
    const int top = (box.height - MarkSize) / 2;
    const RECT mark = draw::Rect(0, top, MarkSize, top + MarkSize);
    canvas.Fill(mark, box.pressed || !box.enabled ? Face : WindowBackground);
    canvas.Frame(mark, box.enabled ? Frame : Shadow);
    if (box.check != 0) {
        // A cross from corner to corner inside the square.
        for (int i = 2; i < MarkSize - 2; ++i) {
            // i runs from 2 to 10 and the second stroke uses 12 - i, so the two cross at (6, 6)
            // and stay clear of the frame.
            canvas.Set(i, top + i, box.enabled ? Text : GreyText);
            canvas.Set(MarkSize - 1 - i, top + i, box.enabled ? Text : GreyText);
        }
    }
    PaintLabel(box, canvas, MarkSize + MarkGap);
}

void PaintRadioButton(const Control& radio, draw::Canvas& canvas)
{
    using namespace draw::colour;
    const int top = (radio.height - MarkSize) / 2;
    // For the 13-pixel mark the centre is 6.0 and the outer radius 6.5. Pixels more than 5.3 from
    // the centre form the ring, and those within 2.6 the dot of a checked button.
    const double centre = (MarkSize - 1) / 2.0, outer = MarkSize / 2.0, dot = 2.6;
    for (int y = 0; y < MarkSize; ++y) {
        for (int x = 0; x < MarkSize; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            // Corners stay as PaintButton filled them: (0, 0) is about 8.5 from the centre.
            if (d > outer) continue;
            BYTE entry = radio.pressed || !radio.enabled ? Face : WindowBackground;
            if (d > outer - 1.2)
                entry = radio.enabled ? Frame : Shadow;
            else if (radio.check != 0 && d <= dot)
                entry = radio.enabled ? Text : GreyText;
            canvas.Set(x, top + y, entry);
        }
    }
    PaintLabel(radio, canvas, MarkSize + MarkGap);
}

void PaintGroupBox(const Control& box, draw::Canvas& canvas)
{
    using namespace draw::colour;
    const int w = box.width, h = box.height;
    const int lineHeight = text::MetricsOf(Font()).lineHeight;
    // Half a text line down, so that the frame's top edge runs through the middle of the title.
    const int y = lineHeight / 2;
    // An etched line: dark, with a light one a pixel to the lower right.
    canvas.Frame(draw::Rect(1, y + 1, w, h), Highlight);
    // Drawn after the light frame, so the dark line wins where the two cross.
    canvas.Frame(draw::Rect(0, y, w - 1, h - 1), Shadow);
    if (box.text.empty()) return;
    text::Layout layout;
    layout.wrap = false;
    std::string plain;
    for (const text::Line& line : text::LayOut(Font(), box.text, 0, layout)) plain += line.text;
    const int left = 6, right = std::min(w - 2, left + text::Width(Font(), plain) + 4);
    // Clears the frame's line behind the title, with two pixels to spare on each side, before the
    // text goes over it.
    canvas.Fill(draw::Rect(left, 0, right, lineHeight), Face);
    text::DrawInRect(Font(), canvas, draw::Rect(left + 2, 0, right, lineHeight), box.text, layout,
                     box.enabled ? Text : GreyText);
}

}  // namespace

int GroupBoxTitleHeight() { return text::MetricsOf(text::DialogFont()).lineHeight; }

// The common end of a mouse click and a press of the space bar. The check is brought up to date
// before the parent is told, so a handler that asks for it gets the new value.
void ClickButton(Control& button)
{
    SetPressed(button, false);
    const DWORD type = button.style & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX) SetCheck(button, button.check == 0 ? 1 : 0);
    if (type == BS_AUTORADIOBUTTON) {
        // Clears the other automatic radio buttons of the group before setting this one, which
        // leaves just one checked. Group members of another kind keep their state.
        for (HWND other : GroupOf(button.window)) {
            Control* record = Find(other);
            if (other != button.window && record != nullptr &&
                (record->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                SetCheck(*record, 0);
            }
        }
        SetCheck(button, 1);
    }
    Notify(button, BN_CLICKED);  // the parent may destroy the button: nothing after this
}

void PaintButton(const Control& button, draw::Canvas& canvas)
{
    using namespace draw::colour;
    const int w = button.width, h = button.height;
    // Fills the whole control first; the painters for marks and group boxes count on this and draw
    // only their own parts.
    canvas.Fill(draw::Rect(0, 0, w, h), Face);
    if (IsCheckBox(button)) return PaintCheckBox(button, canvas);
    if (IsRadioButton(button)) return PaintRadioButton(button, canvas);
    if (IsGroupBox(button)) return PaintGroupBox(button, canvas);
    const bool isDefault = (button.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // A black outline with its corners cut, twice as thick for the default button.
    const int border = isDefault ? 2 : 1;
    // The default button gets two frames, at insets 0 and 1, and the other push buttons just the
    // one at 0.
    for (int i = 0; i < border; ++i) canvas.Frame(draw::Inset(draw::Rect(0, 0, w, h), i), Frame);
    canvas.Set(0, 0, Face);
    canvas.Set(w - 1, 0, Face);
    canvas.Set(0, h - 1, Face);
    canvas.Set(w - 1, h - 1, Face);
    const RECT inner = draw::Inset(draw::Rect(0, 0, w, h), border);
    // A pressed button has shadow only along its top and left, and its text moves one pixel right
    // and down.
    if (button.pressed) {
        canvas.HLine(inner.left, inner.right, inner.top, Shadow);
        canvas.VLine(inner.left, inner.top, inner.bottom, Shadow);
    } else {
        canvas.Bevel(inner, true, 2);
    }
    const text::Font& font = text::DialogFont();
    const int shift = button.pressed ? 1 : 0;
    const int lineHeight = text::MetricsOf(font).lineHeight;
    // With a height of 24 and a line height of 14 the text starts at 5, or at 6 while pressed.
    const int top = (h - lineHeight) / 2 + shift;
    const RECT textRect =
        draw::Rect(inner.left + 2 + shift, top, inner.right - 2 + shift, top + lineHeight);
    text::Layout layout;
    layout.align = text::Align::Centre;
    layout.wrap = false;
    text::DrawInRect(font, canvas, textRect, button.text, layout, button.enabled ? Text : GreyText);
    if (button.focused) {
        std::string plain;
        for (const text::Line& line : text::LayOut(font, button.text, 0, layout))
            plain += line.text;
        const int textWidth = text::Width(font, plain);
        // Follows the centred text with a margin of 2: in a text rectangle from 10 to 90, a text
        // 40 wide covers 30 to 70 and the mark 28 to 72.
        const int left = (textRect.left + textRect.right - textWidth) / 2 - 2;
        canvas.DottedFrame(
            draw::Rect(left, textRect.top - 1, left + textWidth + 4, textRect.bottom + 1), Frame);
    }
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Control* found = Find(window);
    // A window without a control record gets default handling, since everything below needs the
    // record.
    if (found == nullptr) return DefWindowProc(window, message, wParam, lParam);
    Control& button = *found;
    // Mouse and key messages of a group box stop here; the rest, such as BM_SETSTYLE, go through
    // the same switch as for the other kinds.
    if (IsGroupBox(button)) {
        if (message == WM_GETDLGCODE) return DLGC_STATIC;
        if (IsMouseMessage(message)) return PassMouseOn(button, message, wParam, lParam);
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) return 0;
    }
    LRESULT result = 0;
    switch (message) {
    case WM_GETDLGCODE:
        if (IsRadioButton(button)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (!IsPushButton(button)) return DLGC_BUTTON;
        return DLGC_BUTTON |
               ((button.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                 : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
        // Only the type bits are replaced; the rest of the style stays.
        button.style = (button.style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
        if (LOWORD(static_cast<DWORD>(lParam)) != 0) Repaint(button);
        return 0;
    case BM_SETSTATE: SetPressed(button, wParam != 0); return 0;
    case BM_GETSTATE:
        // A checked button that is pressed and has the focus gives 1 + 4 + 8 = 13.
        return button.check | (button.pressed ? StatePressed : 0) |
               (button.focused ? StateFocus : 0);
    case BM_GETCHECK: return IsCheckBox(button) || IsRadioButton(button) ? button.check : 0;
    case BM_SETCHECK:
        // Sets this button alone: checking a radio button by message does not clear the others in
        // its group, as a click on an automatic one does.
        if (IsCheckBox(button) || IsRadioButton(button)) SetCheck(button, wParam);
        return 0;  // push buttons have no check
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!button.enabled) return 0;
        SetFocus(window);
        // Without the capture a release outside the button would go to another window, and the
        // press would never end.
        SetCapture(window);
        button.mouseDown = true;
        SetPressed(button, true);
        return 0;
    case WM_MOUSEMOVE:
        // The look follows the pointer while mouseDown stays set, so dragging out and back in
        // before the release still clicks.
        if (button.mouseDown) SetPressed(button, Inside(button, lParam));
        return 0;
    case WM_LBUTTONUP:
        // A release whose press began elsewhere is no click.
        if (!button.mouseDown) return 0;
        button.mouseDown = false;
        ReleaseCapture();
        if (Inside(button, lParam) && button.pressed) {
            // The record may be gone once this returns, so mouseDown is cleared and the capture
            // released before it, and nothing touches the button afterwards.
            ClickButton(button);
        } else {
            SetPressed(button, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && button.enabled) {
            // Key repeat comes through here again without effect, because the click waits for the
            // key to go up.
            button.spaceDown = true;
            SetPressed(button, true);
        }
        return 0;
    case WM_KEYUP:
        // spaceDown shows that the press was made here; a key held down while the focus moved to
        // this button does not click it.
        if (wParam == VK_SPACE && button.spaceDown) {
            button.spaceDown = false;
            ClickButton(button);
        }
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus cancels a press in progress, so a later release does nothing. It breaks
        // instead of returning so that HandleCommon gets the message as well.
        button.spaceDown = false;
        button.mouseDown = false;
        button.pressed = false;
        break;
    default: break;
    }
    // True means the message was dealt with and result holds the answer; otherwise it goes to the
    // default procedure.
    if (HandleCommon(button, message, wParam, lParam, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace controls
