// MessageBox: a dialog of the layer made to fit its text, with the stop or
// exclamation icon when asked for and an OK button, run by the same modal
// loop as DialogBox (so message filters see it and timers keep running); and
// MessageBeep, the display's bell.
#include <algorithm>
#include <array>
#include <string>

#include "platform/backend.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/drawing/system_icons.h"
#include "platform/drawing/text.h"

namespace {

constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr WORD IconId = 0xFFFE;
constexpr WORD TextId = 0xFFFF;
constexpr int MaxTextWidth = 320;  // pixels before the text wraps

// Pixels to dialog units, rounded up so the text keeps the room it measured.
int UnitsX(int pixels) { return (pixels * 4 + dialog_units::BaseX - 1) / dialog_units::BaseX; }
int UnitsY(int pixels) { return (pixels * 8 + dialog_units::BaseY - 1) / dialog_units::BaseY; }

// WM_INITDIALOG's lParam is the box's icon, or 0.
BOOL MessageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const HICON icon = static_cast<HICON>(lParam);
        if (icon != 0) SendDlgItemMessage(window, IconId, STM_SETICON, icon, 0);
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(window, IDOK);  // the only button there is
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int MessageBox(HWND owner, const char* message, const char* caption, UINT flags)
{
    const std::string body = message != nullptr ? message : "";
    const text::Font& font = text::DialogFont();
    text::Layout layout;
    layout.prefix = false;
    int textWidth = 0;
    const std::vector<text::Line> lines = text::LayOut(font, body, MaxTextWidth, layout);
    for (const text::Line& line : lines)
        textWidth = std::max(textWidth, text::Width(font, line.text));
    const int textHeight = static_cast<int>(lines.size()) * text::MetricsOf(font).lineHeight;

    const UINT iconKind = flags & MB_ICONMASK;
    const HICON icon = iconKind == MB_ICONHAND          ? LoadIcon(0, IDI_HAND)
                       : iconKind == MB_ICONEXCLAMATION ? LoadIcon(0, IDI_EXCLAMATION)
                                                        : 0;
    constexpr int Margin = 8, ButtonWidth = 40, ButtonHeight = 14;
    const int iconUnitsX = icon != 0 ? UnitsX(system_icons::Size) : 0;
    const int iconUnitsY = icon != 0 ? UnitsY(system_icons::Size) : 0;
    const int textX = Margin + (icon != 0 ? iconUnitsX + Margin : 0);
    const int textUnitsX = std::max(UnitsX(textWidth), 1),
              textUnitsY = std::max(UnitsY(textHeight), 8);
    const int textY = Margin + std::max(0, (iconUnitsY - textUnitsY) / 2);
    const int buttonY = std::max(textY + textUnitsY, Margin + iconUnitsY) + Margin;
    const int cx = std::max(textX + textUnitsX + Margin, ButtonWidth + 2 * Margin);
    const int cy = buttonY + ButtonHeight + Margin / 2 + 2;

    std::array<DialogItemTemplate, 3> items{{
        {"STATIC", "", IconId, static_cast<int16_t>(Margin), static_cast<int16_t>(Margin), 0, 0,
         WS_CHILD | WS_VISIBLE | SS_ICON},
        {"STATIC", body.c_str(), TextId, static_cast<int16_t>(textX), static_cast<int16_t>(textY),
         static_cast<int16_t>(textUnitsX), static_cast<int16_t>(textUnitsY),
         WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
        {"BUTTON", "OK", static_cast<WORD>(IDOK), static_cast<int16_t>((cx - ButtonWidth) / 2),
         static_cast<int16_t>(buttonY), ButtonWidth, ButtonHeight,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    }};
    const std::span<const DialogItemTemplate> shown =
        icon != 0 ? std::span<const DialogItemTemplate>(items)
                  : std::span<const DialogItemTemplate>(items).subspan(1);
    const DialogTemplate box{0,
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                             0,
                             0,
                             static_cast<int16_t>(cx),
                             static_cast<int16_t>(cy),
                             caption != nullptr ? caption : "Error",
                             "MS Sans Serif",
                             8,
                             shown};
    const HWND window = dialog::Create(box, owner, MessageBoxProc, icon, true);
    if (window == 0) return 0;  // as the platform does when it has no room
    const int result = dialog::RunModal(window, owner);
    return result == 0 ? IDOK : result;
}

BOOL MessageBeep(UINT)
{
    backend::Current().beep();
    return TRUE;
}
