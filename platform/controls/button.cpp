// BUTTON: push buttons and default push buttons (check boxes, radio buttons
// and group boxes share the class and come with the setup dialog).
#include "platform/backend.h"
#include "platform/controls/controls.h"
#include "platform/text.h"

namespace controls {

namespace {

constexpr LRESULT StatePressed = 0x0004;
constexpr LRESULT StateFocus = 0x0008;

bool Inside(const Control& button, LPARAM lParam)
{
    const int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
    return x >= 0 && y >= 0 && x < button.width && y < button.height;
}

void SetPressed(Control& button, bool pressed)
{
    if (button.pressed == pressed) return;
    button.pressed = pressed;
    Repaint(button);
}

void Click(Control& button)
{
    SetPressed(button, false);
    Notify(button, BN_CLICKED);
}

}  // namespace

void PaintButton(const Control& button, draw::Canvas& canvas)
{
    using namespace draw::colour;
    const int w = button.width, h = button.height;
    canvas.Fill(draw::Rect(0, 0, w, h), Face);
    const bool isDefault = (button.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // A black outline with its corners cut, twice as thick for the default button.
    const int border = isDefault ? 2 : 1;
    for (int i = 0; i < border; ++i) canvas.Frame(draw::Inset(draw::Rect(0, 0, w, h), i), Frame);
    canvas.Set(0, 0, Face);
    canvas.Set(w - 1, 0, Face);
    canvas.Set(0, h - 1, Face);
    canvas.Set(w - 1, h - 1, Face);
    const RECT inner = draw::Inset(draw::Rect(0, 0, w, h), border);
    if (button.pressed) {
        canvas.HLine(inner.left, inner.right, inner.top, Shadow);
        canvas.VLine(inner.left, inner.top, inner.bottom, Shadow);
    } else {
        canvas.Bevel(inner, true, 2);
    }
    const text::Font& font = text::DialogFont();
    const int shift = button.pressed ? 1 : 0;
    const int lineHeight = text::MetricsOf(font).lineHeight;
    const int top = (h - lineHeight) / 2 + shift;
    const RECT textRect = draw::Rect(inner.left + 2 + shift, top, inner.right - 2 + shift, top + lineHeight);
    text::Layout layout;
    layout.align = text::Align::Centre;
    layout.wrap = false;
    text::DrawInRect(font, canvas, textRect, button.text, layout, button.enabled ? Text : GreyText);
    if (button.focused) {
        std::string plain;
        for (const text::Line& line : text::LayOut(font, button.text, 0, layout)) plain += line.text;
        const int textWidth = text::Width(font, plain);
        const int left = (textRect.left + textRect.right - textWidth) / 2 - 2;
        canvas.DottedFrame(draw::Rect(left, textRect.top - 1, left + textWidth + 4, textRect.bottom + 1),
                           Frame);
    }
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Control* found = Find(window);
    if (found == nullptr) return DefWindowProc(window, message, wParam, lParam);
    Control& button = *found;
    LRESULT result = 0;
    switch (message) {
    case WM_GETDLGCODE:
        if (!IsPushButton(button)) return DLGC_BUTTON;
        return DLGC_BUTTON |
               ((button.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                 : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
        button.style = (button.style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
        if (LOWORD(static_cast<DWORD>(lParam)) != 0) Repaint(button);
        return 0;
    case BM_SETSTATE: SetPressed(button, wParam != 0); return 0;
    case BM_GETSTATE:
        return (button.pressed ? StatePressed : 0) | (button.focused ? StateFocus : 0);
    case BM_GETCHECK:
    case BM_SETCHECK: return 0;  // push buttons have no check
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!button.enabled) return 0;
        SetFocus(window);
        SetCapture(window);
        button.mouseDown = true;
        SetPressed(button, true);
        return 0;
    case WM_MOUSEMOVE:
        if (button.mouseDown) SetPressed(button, Inside(button, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (!button.mouseDown) return 0;
        button.mouseDown = false;
        ReleaseCapture();
        if (Inside(button, lParam) && button.pressed) {
            Click(button);
        } else {
            SetPressed(button, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && button.enabled) {
            button.spaceDown = true;
            SetPressed(button, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && button.spaceDown) {
            button.spaceDown = false;
            Click(button);
        }
        return 0;
    case WM_KILLFOCUS:
        button.spaceDown = false;
        button.mouseDown = false;
        button.pressed = false;
        break;
    default: break;
    }
    if (HandleCommon(button, message, wParam, lParam, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace controls
