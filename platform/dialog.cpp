// The dialog manager: dialogs built from templates, their window procedure,
// the modal loop, and the calls that reach a dialog's controls.
//
// A dialog is a top-level popup whose rectangle holds its own modal frame and
// caption bar (the layer draws no frames), so its controls sit below the
// caption, offset by the frame. Its window procedure gives every message to
// the program's DLGPROC first and does the default handling only when that
// returns FALSE.
#include "platform/dialog.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/controls/controls.h"
#include "platform/dialog_internal.h"
#include "platform/gdi.h"
#include "platform/system_icons.h"
#include "platform/text.h"

namespace {
// Create turns a template into a hidden popup with its child controls, lets the program's
// procedure initialise it, then shows it and places the focus. RunModal pumps messages through
// IsDialogMessage, which turns Tab, Enter, Escape, arrows and mnemonic letters into focus moves
// and WM_COMMAND messages, until EndDialog sets a flag. State is kept in a Record attached to the
// window: its list of controls in template order, the default button's id, the last focused
// control and the ending. Handlers can destroy windows, so code that has sent a message often
// looks its record up again before using it.
constexpr WPARAM VK_F4 = 0x73;  // Alt+F4 closes
}  // namespace

namespace dialog {

namespace {

constexpr const char* DialogClass = "DIALOG";
// A nonzero high word tells "the default id is in the low word" from a plain 0, so the Enter
// handling knows when to fall back to IDOK.
constexpr WORD HasDefaultId = 0x534B;  // DM_GETDEFID's high word when there is one

// Declared ahead because the class registration below needs its address.
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterDialogClass()
{
    // On every call: a fresh layer forgets its classes.
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DialogWindowProc;
    windowClass.lpszClassName = DialogClass;
    RegisterClass(&windowClass);
}

// The control's own visibility and enabling: the dialog may still be hidden
// (while WM_INITDIALOG runs) without that hiding its controls from Tab.
bool CanTakeFocus(HWND control)
{
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    return IsWindow(control) && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

// A group box is refused even if its template gives it WS_TABSTOP, and a window without a control
// record is never a stop.
bool IsTabStop(HWND control)
{
    const controls::Control* record = controls::Find(control);
    return record != nullptr && (record->style & WS_TABSTOP) != 0 && !controls::IsGroupBox(*record) &&
           CanTakeFocus(control);
}

bool IsRadio(HWND control)
{
    const controls::Control* record = controls::Find(control);
    return record != nullptr && controls::IsRadioButton(*record);
}

// The radio buttons of a control's group that can take the focus, in order.
std::vector<HWND> RadiosOfGroup(HWND control)
{
    // Hidden and disabled buttons are left out, so the arrow keys step over them. The order is
    // that of GroupOf.
    std::vector<HWND> radios;
    for (HWND member : controls::GroupOf(control)) {
        if (IsRadio(member) && CanTakeFocus(member)) radios.push_back(member);
    }
    return radios;
}

// Where Tab lands on reaching a control: a radio button's group is entered at
// its checked button.
HWND EntryOf(HWND control)
{
    if (!IsRadio(control)) return control;
    // With no button checked, or with the checked one hidden or disabled, the loop finds nothing
    // and the control first reached is used.
    for (HWND radio : RadiosOfGroup(control)) {
        if (SendMessage(radio, BM_GETCHECK, 0, 0) != 0) return radio;
    }
    return control;
}

bool SameGroup(HWND a, HWND b)
{
    const std::vector<HWND> group = controls::GroupOf(a);
    return std::find(group.begin(), group.end(), b) != group.end();
}

// The arrow keys on a radio button: the next (or previous) radio button of
// its group, wrapping, takes the focus and is clicked.
void MoveInGroup(Record& dialog, HWND from, bool backwards)
{
    const std::vector<HWND> radios = RadiosOfGroup(from);
    const auto at = std::find(radios.begin(), radios.end(), from);
    // One usable radio button has nowhere to move to, and a starting window that is not in the
    // list gives no position to count from.
    if (radios.size() < 2 || at == radios.end()) return;
    const int count = static_cast<int>(radios.size());
    // Going back adds count - 1 rather than subtracting 1, so the value never turns negative. With
    // three buttons, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives (2 + 1) % 3 = 0.
    const int index = (static_cast<int>(at - radios.begin()) + (backwards ? count - 1 : 1)) % count;
    const HWND target = radios[static_cast<size_t>(index)];
    FocusControl(dialog, target);
    // The record is fetched only after the focus has moved, because focus messages run handlers
    // that could have removed the control.
    if (controls::Control* record = controls::Find(target); record != nullptr) controls::ClickButton(*record);
}

// Also serves as the membership test: -1 means the window is not one of this dialog's controls.
int IndexOf(const Record& dialog, HWND control)
{
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i] == control) return static_cast<int>(i);
    }
    return -1;
}

// The default look follows the focus among push buttons: the focused push
// button draws the thick border, else the dialog's default button does.
void UpdateDefaultLook(Record& dialog, HWND focus)
{
    const controls::Control* focused = controls::Find(focus);
    const bool focusOnPush = focused != nullptr && controls::IsPushButton(*focused);
    for (HWND control : dialog.controls) {
        controls::Control* button = controls::Find(control);
        if (button == nullptr || !controls::IsPushButton(*button)) continue;
        // While a push button has the focus, only that one may look default. The stored default id
        // is left alone, so the look returns to its button when the focus goes to, say, an edit
        // field.
        const bool wantDefault = focusOnPush ? control == focus : button->id == dialog.defaultId;
        const bool isDefault = (button->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        // Sending only on a difference spares the other buttons a redraw, which the TRUE in
        // BM_SETSTYLE asks for.
        if (wantDefault != isDefault) {
            SendMessage(control, BM_SETSTYLE, wantDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
    }
}

void PaintDialog(HWND window)
{
    Record* dialog = Find(window);
    if (dialog == nullptr || !IsWindowVisible(window)) return;
    RECT rect{};
    GetClientRect(window, &rect);
    // The frame is composed off screen and copied in one go, so its layers are not seen being
    // drawn one by one.
    draw::Canvas canvas(rect.right, rect.bottom, draw::colour::Face);
    PaintFrame(*dialog, canvas);
    if (const HDC dc = GetDC(window); dc != 0) {
        draw::Blit(dc, 0, 0, canvas);
        ReleaseDC(window, dc);
    }
    // The dialog's surface is shared with its controls: draw them again on top.
    for (HWND control : dialog->controls) {
        if (const controls::Control* record = controls::Find(control); record != nullptr) {
            controls::Repaint(*record);
        }
    }
}

void Close(HWND window)
{
    Record* dialog = Find(window);
    // A greyed Close, or a disabled Cancel button further down, makes the request do nothing.
    if (dialog == nullptr || dialog->closeGreyed) return;
    const HWND cancel = GetDlgItem(window, IDCANCEL);
    if (cancel != 0 && !IsWindowEnabled(cancel)) return;
    // Closing is only a Cancel command to the program's procedure, which decides whether to end
    // the dialog. It is sent even when there is no Cancel control, with 0 as the handle.
    SendMessage(window, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

LRESULT DefaultHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record* dialog = Find(window);
    if (dialog == nullptr) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_NCACTIVATE:
        // The flag picks the caption colours, so it must be set before the repaint.
        dialog->active = wParam != 0;
        PaintDialog(window);
        return TRUE;
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE) {
            // Activation gives the focus back to the control that had it.
            HWND target = CanTakeFocus(dialog->savedFocus) ? dialog->savedFocus
                                                           : NextTabStop(*dialog, 0, false);
            if (target != 0) SetFocus(target);
        } else if (const HWND focus = GetFocus(); IndexOf(*dialog, focus) >= 0) {
            // Remembered only when the focus is on one of this dialog's own controls, so a focus
            // elsewhere does not overwrite the last good choice.
            dialog->savedFocus = focus;
        }
        return 0;
    case WM_SETFOCUS:
        // The dialog window does not keep the focus for itself: it hands it to the first tab stop,
        // if there is one.
        if (const HWND target = NextTabStop(*dialog, 0, false); target != 0) SetFocus(target);
        return 0;
    case WM_CLOSE: Close(window); return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off first:
        // 0xF063 still compares equal to SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            Close(window);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_ERASEBKGND: PaintDialog(window); return TRUE;
    case WM_PAINT: PaintDialog(window); return 0;
    case DM_GETDEFID: return dialog->defaultId != 0 ? MAKELPARAM(dialog->defaultId, HasDefaultId) : 0;
    case DM_SETDEFID:
        dialog->defaultId = wParam;
        // The thick border has to follow the new id at once, unless a focused push button is
        // holding it.
        UpdateDefaultLook(*dialog, GetFocus());
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = 0;
        // The low word of lParam decides what wParam means: nonzero makes it the handle of the
        // control to focus, zero makes it a direction, with nonzero for backwards. A handle from
        // outside the dialog is ignored.
        if (LOWORD(static_cast<DWORD>(lParam)) != 0) {
            target = IndexOf(*dialog, wParam) >= 0 ? wParam : 0;
        } else {
            target = NextTabStop(*dialog, GetFocus(), wParam != 0);
        }
        if (target != 0) FocusControl(*dialog, target);
        return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record* dialog = Find(window);
    // Messages sent during CreateWindowEx arrive before Create has attached the record, so they
    // skip the program's procedure and end in DefWindowProc.
    if (dialog != nullptr && dialog->procedure != nullptr) {
        const BOOL handled = dialog->procedure(window, message, wParam, lParam);
        // The procedure's nonzero answer becomes the result of the message itself. That is how its
        // TRUE for WM_INITDIALOG gets back to Create.
        if (handled != 0) return handled;
        dialog = Find(window);  // the procedure may have destroyed the dialog
    }
    return DefaultHandling(window, message, wParam, lParam);
}

// Takes the mnemonic letter: a button with it is clicked, a label gives the
// focus to the next control that can take it. True when a control had it.
bool Mnemonic(Record& dialog, char letter)
{
    // WM_CHAR can bring 'f' where WM_SYSKEYDOWN brings 'F', so both are compared as capitals.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const int count = static_cast<int>(dialog.controls.size());
    if (count == 0) return false;
    const int start = IndexOf(dialog, GetFocus());
    for (int step = 1; step <= count; ++step) {
        // The search starts just after the focused control and tries that one last, so pressing a
        // shared letter again can reach the next control that has it. With five controls and the
        // focus on 2 the order is 3, 4, 0, 1, 2; with no focus in the dialog it is 0 to 4.
        const int index = ((start < 0 ? -1 : start) + step + count) % count;
        const HWND control = dialog.controls[static_cast<size_t>(index)];
        controls::Control* record = controls::Find(control);
        if (record == nullptr || !CanTakeFocus(control)) continue;
        // Text with SS_NOPREFIX shows its ampersands as they are, and an icon shows no text, so
        // neither can own a letter.
        if (record->kind == controls::Kind::Static &&
            ((record->style & SS_NOPREFIX) != 0 || (record->style & SS_TYPEMASK) == SS_ICON)) {
            continue;
        }
        if (record->kind == controls::Kind::ScrollBar) continue;
        if (text::Mnemonic(record->text) != letter) continue;
        if (record->kind == controls::Kind::Static || controls::IsGroupBox(*record)) {
            // A label's letter is for the control after it.
            for (int next = index + 1; next < count; ++next) {
                const HWND candidate = dialog.controls[static_cast<size_t>(next)];
                const controls::Control* after = controls::Find(candidate);
                if (after != nullptr && after->kind != controls::Kind::Static &&
                    !controls::IsGroupBox(*after) && CanTakeFocus(candidate)) {
                    FocusControl(dialog, EntryOf(candidate));
                    return true;
                }
            }
            // The letter counts as used even when no control after the label can take the focus;
            // this inner search does not wrap to the start.
            return true;
        }
        // A push button is reported as clicked without taking the focus, unlike the check boxes
        // and radio buttons below.
        if (controls::IsPushButton(*record)) {
            const WORD id = record->id;
            SendMessage(dialog.window, WM_COMMAND, id, MAKELPARAM(control, BN_CLICKED));
        } else if (controls::IsCheckBox(*record) || controls::IsRadioButton(*record)) {
            FocusControl(dialog, control);
            // Looked up again because the focus change runs handlers that may have removed the
            // control.
            if ((record = controls::Find(control)) != nullptr) controls::ClickButton(*record);
        } else {
            FocusControl(dialog, control);
        }
        return true;
    }
    return false;
}

}  // namespace

Record* Find(HWND window) { return window_table::ClassStateOf<Record>(window); }

// Returns 0 when nothing qualifies. If the starting control is the sole stop and not a radio
// button, the last step comes round to it and it is returned itself.
HWND NextTabStop(const Record& dialog, HWND from, bool backwards)
{
    const int count = static_cast<int>(dialog.controls.size());
    if (count == 0) return 0;
    const int start = IndexOf(dialog, from);
    for (int step = 1; step <= count; ++step) {
        int index = 0;
        if (start < 0) {
            // A start outside the dialog, such as 0, enters at an end: with four controls,
            // backwards tries 3, 2, 1, 0 and forwards 0, 1, 2, 3.
            index = backwards ? count - step : step - 1;
        } else {
            // The remainder of a negative number is negative in C++, hence the second one: back
            // from 0 among four gives -1, then (-1 + 4) % 4 = 3.
            index = ((start + (backwards ? -step : step)) % count + count) % count;
        }
        const HWND control = dialog.controls[static_cast<size_t>(index)];
        if (!IsTabStop(control)) continue;
        const HWND target = EntryOf(control);
        // Tab from a radio button leaves its group rather than landing in it again.
        if (start >= 0 && IsRadio(from) && IsRadio(target) && SameGroup(from, target)) continue;
        return target;
    }
    return 0;
}

void FocusControl(Record& dialog, HWND control)
{
    SetFocus(control);
    // A focus handler may have sent the focus elsewhere, so the bookkeeping runs only if this
    // control really has it.
    if (GetFocus() == control) ControlFocused(control);
    (void)dialog;
}

void ControlFocused(HWND control)
{
    Record* dialog = Find(GetParent(control));
    if (dialog == nullptr || IndexOf(*dialog, control) < 0) return;
    // Kept for WM_ACTIVATE, which gives the focus back to this control when the dialog becomes
    // active again.
    dialog->savedFocus = control;
    UpdateDefaultLook(*dialog, control);
}

void PaintFrame(const Record& dialog, draw::Canvas& canvas)
{
    PaintFrame(canvas, dialog.caption, dialog.style, dialog.active);
}

void PaintFrame(draw::Canvas& canvas, std::string_view caption, DWORD style, bool active)
{
    using namespace draw::colour;
    const int w = canvas.Width(), h = canvas.Height();
    const RECT all = draw::Rect(0, 0, w, h);
    canvas.Fill(all, Face);
    const BYTE band = active ? Caption : InactiveCaption;
    canvas.Frame(all, Frame);
    // The frame is an outer line, a coloured band and an inner line, each one pixel further in.
    // For a FrameWidth of 4, the band would be the two rings at insets 1 and 2.
    for (int i = 1; i < FrameWidth - 1; ++i) canvas.Frame(draw::Inset(all, i), band);
    canvas.Frame(draw::Inset(all, FrameWidth - 1), Frame);
    // WS_CAPTION is made of two bits, so the whole mask is compared: a plain WS_BORDER style
    // shares one of them but has no caption.
    if ((style & WS_CAPTION) != WS_CAPTION) return;
    // The last row of the caption height is kept for the line that divides the bar from the
    // controls.
    const int top = FrameWidth, bottom = FrameWidth + CaptionHeight - 1;
    const RECT bar = draw::Rect(FrameWidth, top, w - FrameWidth, bottom);
    canvas.Fill(bar, band);
    canvas.HLine(FrameWidth, w - FrameWidth, bottom, Frame);
    int titleLeft = bar.left;
    if ((style & WS_SYSMENU) != 0) {
        // The system-menu box: a grey square with a bar, the way to Close.
        const int size = bottom - top;
        canvas.Fill(draw::Rect(bar.left, top, bar.left + size, bottom), Face);
        canvas.VLine(bar.left + size, top, bottom, Frame);
        const int barTop = top + size / 2 - 1;
        const RECT handle = draw::Rect(bar.left + 3, barTop, bar.left + size - 3, barTop + 3);
        canvas.Fill(handle, White);
        canvas.Frame(handle, Frame);
        canvas.HLine(handle.left + 1, handle.right + 1, handle.bottom, Shadow);
        canvas.VLine(handle.right, handle.top + 1, handle.bottom, Shadow);
        // One pixel more than the box, to clear the line at its right edge. The title is therefore
        // centred in the space left over, not in the whole bar.
        titleLeft = bar.left + size + 1;
    }
    text::Layout layout;
    layout.align = text::Align::Centre;
    layout.wrap = false;
    // An ampersand in a caption is drawn as it stands, not taken as a mnemonic mark.
    layout.prefix = false;
    const text::Font& font = text::Get(8, true);
    const int lineHeight = text::MetricsOf(font).lineHeight;
    const int textTop = top + (bottom - top - lineHeight) / 2;
    text::DrawInRect(font, canvas, draw::Rect(titleLeft, textTop, bar.right, textTop + lineHeight),
                     caption, layout, active ? CaptionText : InactiveCaptionText);
}

HWND Create(const DialogTemplate& layout, HWND owner, DLGPROC procedure, LPARAM initParam,
            bool centre)
{
    RegisterDialogClass();
    controls::RegisterClasses();
    const bool caption = (layout.style & WS_CAPTION) == WS_CAPTION;
    const int originX = FrameWidth, originY = FrameWidth + (caption ? CaptionHeight : 0);
    // The template measures only the area for controls, so the frame is added on both sides here,
    // and the caption, if any, to the height.
    const int width = dialog_units::ToPixelsX(layout.cx) + 2 * FrameWidth;
    const int height = dialog_units::ToPixelsY(layout.cy) + originY + FrameWidth;
    int x = 0, y = 0;
    if (centre) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    } else {
        RECT ownerRect{};
        if (owner != 0 && GetWindowRect(owner, &ownerRect)) {
            x = ownerRect.left;
            y = ownerRect.top;
        }
        x += dialog_units::ToPixelsX(layout.x);
        y += dialog_units::ToPixelsY(layout.y);
        // Keep the whole dialog on the screen.
        x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
        // The outer maximum wins for a dialog larger than the screen: height 500 on a 480 screen
        // limits y to -20, then 0, so the caption stays in reach.
        y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    }
    // WS_VISIBLE is removed so that nothing shows until WM_INITDIALOG has run and the focus can be
    // settled.
    const DWORD style = (layout.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    const HWND window = CreateWindowEx(0, DialogClass, layout.caption != nullptr ? layout.caption : "",
                                       style, x, y, width, height, owner, 0, 0, nullptr);
    if (window == 0) return 0;
    auto record = std::make_unique<Record>();
    record->window = window;
    record->owner = owner;
    record->procedure = procedure;
    record->style = style;
    record->caption = layout.caption != nullptr ? layout.caption : "";
    // The record is moved away here, so later code has to reach it through Find(window).
    window_table::SetClassState(window, std::move(record));

    for (const DialogItemTemplate& item : layout.items) {
        controls::Kind kind{};
        if (!controls::KindOfClass(item.className, &kind)) continue;  // a class still to come
        int cx = dialog_units::ToPixelsX(item.cx), cy = dialog_units::ToPixelsY(item.cy);
        if (kind == controls::Kind::Static && (item.style & SS_TYPEMASK) == SS_ICON) {
            // An icon picture takes the icon's size, whatever the template says:
            // the prompt's 32 x 32 units would cover the start of its text.
            cx = cy = system_icons::Size;
        }
        const DWORD itemStyle = (item.style & ~WS_POPUP) | WS_CHILD;
        const HWND control = CreateWindowEx(
            0, item.className, item.text, itemStyle, originX + dialog_units::ToPixelsX(item.x),
            originY + dialog_units::ToPixelsY(item.y), cx, cy, window, item.id, 0, nullptr);
        // One control that cannot be made gives up the whole dialog rather than leaving it partly
        // built.
        if (control == 0) {
            DestroyWindow(window);
            return 0;
        }
        controls::Attach(control, kind, item.id, itemStyle, item.text != nullptr ? item.text : "", cx, cy);
        // The order of this list is the order of Tab, of the mnemonic search and of lookups by id.
        Find(window)->controls.push_back(control);
        // The first button marked as default wins, and later ones do not replace its id.
        if (kind == controls::Kind::Button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            Find(window)->defaultId == 0) {
            Find(window)->defaultId = item.id;
        }
    }

    const HWND first = NextTabStop(*Find(window), 0, false);
    const LRESULT setFocus = SendMessage(window, WM_INITDIALOG, first, initParam);
    Record* made = Find(window);
    // The procedure may already have destroyed the dialog while initialising it; the caller then
    // gets 0.
    if (made == nullptr || !IsWindow(window)) return 0;
    // Read before the window is shown and activated, because WM_ACTIVATE moves the focus and would
    // hide what the procedure chose.
    const HWND chosen = GetFocus();
    ShowWindow(window, SW_SHOWNORMAL);
    SetActiveWindow(window);
    made = Find(window);
    if (made == nullptr) return 0;
    // TRUE from WM_INITDIALOG: the first tab stop (found again: the procedure
    // may have checked a radio button or disabled a control); FALSE: what the
    // procedure chose.
    const HWND focus = setFocus != 0 ? NextTabStop(*made, 0, false) : (IndexOf(*made, chosen) >= 0 ? chosen : 0);
    // With no focus to set, the one given by activation stays.
    if (focus != 0) FocusControl(*made, focus);
    PaintDialog(window);
    return window;
}

HWND Create(const DialogTemplate& layout, HWND owner, DLGPROC procedure, LPARAM initParam)
{
    return Create(layout, owner, procedure, initParam, false);
}

int RunModal(HWND window, HWND owner)
{
    Record* dialog = Find(window);
    if (dialog == nullptr) return -1;
    // An owner that was already disabled, perhaps by another modal dialog, must not be enabled
    // when this one ends.
    const bool ownerWasEnabled = owner != 0 && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    // Shares ownership of the ending, so the flag and result can still be read if the window and
    // its record are destroyed inside the loop.
    const std::shared_ptr<const Ending> ending = dialog->ending;
    const BOOL noQuit = modal::Run(window, ending->ended, [window](MSG& message) {
        return IsDialogMessage(window, &message) != 0;
    });
    // A dialog that goes away without EndDialog gives 0.
    int result = ending->ended ? ending->result : 0;
    if (!noQuit) result = 0;  // WM_QUIT ends the dialog; the loop posted it again
    // The owner is enabled first because a disabled window would not properly take the activation
    // that follows.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    // The owner becomes active before the dialog goes, so the focus returns to it.
    if (owner != 0 && IsWindow(owner)) SetActiveWindow(owner);
    if (IsWindow(window)) DestroyWindow(window);
    return result;
}

}  // namespace dialog

// ---- The calls of user.h ------------------------------------------------------------

int DialogBox(HINSTANCE, UINT id, HWND owner, DLGPROC procedure)
{
    const DialogTemplate* layout = FindDialogTemplate(id);
    // -1 stands for a dialog that could not be found or made; other values come from the modal
    // loop.
    if (layout == nullptr) return -1;
    const HWND window = dialog::Create(*layout, owner, procedure, 0);
    if (window == 0) return -1;
    return dialog::RunModal(window, owner);
}

void EndDialog(HWND window, int result)
{
    dialog::Record* dialog = dialog::Find(window);
    if (dialog == nullptr) return;
    // This only leaves a note. The window lives on until the modal loop sees the flag and RunModal
    // destroys it, so the calling procedure can still use its controls.
    dialog->ending->ended = true;
    dialog->ending->result = result;
}

BOOL IsDialogMessage(HWND window, MSG* message)
{
    dialog::Record* dialog = dialog::Find(window);
    if (dialog == nullptr || message == nullptr) return FALSE;
    // Only the dialog and its direct children are handled; FALSE leaves other messages to the
    // caller's usual dispatch.
    if (message->hwnd != window && GetParent(message->hwnd) != window) return FALSE;
    switch (message->message) {
    case WM_KEYDOWN: {
        const LRESULT code =
            SendMessage(message->hwnd, WM_GETDLGCODE, message->wParam, AddressParam(message));
        // A control that wants all keys gets even Tab, Enter and Escape itself, so this test comes
        // before the switch.
        if ((code & DLGC_WANTALLKEYS) != 0) return FALSE;
        switch (message->wParam) {
        case VK_TAB: {
            if ((code & DLGC_WANTTAB) != 0) return FALSE;
            const HWND target =
                dialog::NextTabStop(*dialog, GetFocus(), window_table::KeyHeld(VK_SHIFT));
            if (target != 0) dialog::FocusControl(*dialog, target);
            return TRUE;
        }
        case VK_RETURN: {
            HWND button = GetFocus();
            const controls::Control* focused = controls::Find(button);
            WORD id = 0;
            // A focused push button takes Enter ahead of the default button. Otherwise the dialog
            // is asked by message, which lets the program's procedure answer for it.
            if (focused != nullptr && controls::IsPushButton(*focused)) {
                id = focused->id;
            } else {
                const LRESULT defaultId = SendMessage(window, DM_GETDEFID, 0, 0);
                id = HIWORD(static_cast<DWORD>(defaultId)) != 0 ? LOWORD(static_cast<DWORD>(defaultId))
                                                                : static_cast<WORD>(IDOK);
                button = GetDlgItem(window, id);
            }
            // Enter is swallowed when its button is disabled; a missing button still produces the
            // command.
            if (button != 0 && !IsWindowEnabled(button)) return TRUE;
            SendMessage(window, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            // Arrows are used here only on radio buttons; elsewhere, as in an edit field, they go
            // on to the control.
            if ((code & DLGC_WANTARROWS) != 0 || (code & DLGC_RADIOBUTTON) == 0) return FALSE;
            dialog::MoveInGroup(*dialog, message->hwnd,
                                message->wParam == VK_LEFT || message->wParam == VK_UP);
            return TRUE;
        case VK_ESCAPE: {
            const HWND cancel = GetDlgItem(window, IDCANCEL);
            if (cancel != 0 && !IsWindowEnabled(cancel)) return TRUE;
            SendMessage(window, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
            return TRUE;
        }
        default: return FALSE;
        }
    }
    case WM_CHAR: {
        // A letter alone is a mnemonic when the focus is on a control that
        // takes no characters (a button).
        const LRESULT code =
            SendMessage(message->hwnd, WM_GETDLGCODE, message->wParam, AddressParam(message));
        if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return FALSE;
        const char letter = static_cast<char>(message->wParam & 0xFF);
        // Space and control characters such as Tab (9) and Enter (13) are not mnemonics and go on
        // to the control.
        if (letter <= ' ') return FALSE;
        return dialog::Mnemonic(*dialog, letter) ? TRUE : FALSE;
    }
    case WM_SYSKEYDOWN:
        if (message->wParam == VK_F4) {
            // Sent as a system command so that the program's procedure sees it before the default
            // handling closes the dialog.
            SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return TRUE;
        }
        if ((message->wParam >= 'A' && message->wParam <= 'Z') ||
            (message->wParam >= '0' && message->wParam <= '9')) {
            dialog::Mnemonic(*dialog, static_cast<char>(message->wParam));
            return TRUE;  // Alt+letter never types
        }
        return FALSE;
    case WM_SYSCHAR: return TRUE;  // taken as WM_SYSKEYDOWN already
    default: return FALSE;
    }
}

HWND GetDlgItem(HWND window, int id)
{
    const dialog::Record* dialog = dialog::Find(window);
    if (dialog == nullptr) return 0;
    for (HWND control : dialog->controls) {
        const controls::Control* record = controls::Find(control);
        // The id is cut to 16 bits, so -1 finds a control stored with 65535. Among controls with
        // the same id, the first in template order is returned.
        if (record != nullptr && record->id == static_cast<WORD>(id) && IsWindow(control)) return control;
    }
    return 0;
}

int GetDlgItemText(HWND window, int id, char* buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0) return 0;
    // Emptied first, so the caller has a valid string even when there is no such control.
    buffer[0] = '\0';
    const HWND control = GetDlgItem(window, id);
    if (control == 0) return 0;
    return static_cast<int>(
        SendMessage(control, WM_GETTEXT, static_cast<WPARAM>(capacity), AddressParam(buffer)));
}

BOOL SetDlgItemText(HWND window, int id, const char* text)
{
    const HWND control = GetDlgItem(window, id);
    if (control == 0) return FALSE;
    SendMessage(control, WM_SETTEXT, 0, AddressParam(text != nullptr ? text : ""));
    return TRUE;
}

void SetDlgItemInt(HWND window, int id, UINT value, BOOL isSigned)
{
    char digits[8];
    if (isSigned) {
        // The low 16 bits are read as a signed number: 65535 is written as -1. The longest result,
        // -32768, needs seven bytes with its terminator.
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(static_cast<int16_t>(value)));
    } else {
        std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(value));
    }
    SetDlgItemText(window, id, digits);
}

LRESULT SendDlgItemMessage(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND control = GetDlgItem(window, id);
    // A missing control gives 0, which the caller cannot tell from a control that answers 0.
    return control == 0 ? 0 : SendMessage(control, message, wParam, lParam);
}

void CheckDlgButton(HWND window, int id, UINT check)
{
    SendDlgItemMessage(window, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND window, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(window, id, BM_GETCHECK, 0, 0));
}

BOOL MapDialogRect(HWND, RECT* rect)
{
    // The dialog handle plays no part, because the unit conversion is the same for all dialogs.
    if (rect == nullptr) return FALSE;
    *rect = draw::Rect(dialog_units::ToPixelsX(rect->left), dialog_units::ToPixelsY(rect->top),
                       dialog_units::ToPixelsX(rect->right), dialog_units::ToPixelsY(rect->bottom));
    return TRUE;
}

// The pointer refers to the template in the resource table, so the caller must not free it; an
// unknown id gives null.
const DialogTemplate* FindDialogTemplate(UINT id)
{
    for (const DialogTemplate& layout : resources::DialogTemplates()) {
        if (layout.id == id) return &layout;
    }
    return nullptr;
}
