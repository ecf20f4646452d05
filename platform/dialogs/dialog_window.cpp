// The dialog window: dialogs built from templates, their window procedure with
// its default handling, and the modal run.
//
// A dialog is a top-level popup whose rectangle holds its own modal frame and
// caption bar (the layer draws no frames), so its controls sit below the
// caption, offset by the frame. Its window procedure gives every message to
// the program's DLGPROC first and does the default handling only when that
// returns FALSE.
#include <algorithm>
#include <memory>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_internal.h"
#include "platform/dialogs/system_menu.h"
#include "platform/drawing/gdi.h"
#include "platform/drawing/system_icons.h"
#include "platform/monitors.h"

namespace dialog {

namespace {

constexpr const char* DialogClass = "DIALOG";
constexpr WORD HasDefaultId = 0x534B;  // DM_GETDEFID's high word when there is one

LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterDialogClass()
{
    // On every call: a fresh layer forgets its classes.
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DialogWindowProc;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.lpszClassName = DialogClass;
    RegisterClass(&windowClass);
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
        const bool wantDefault = focusOnPush ? control == focus : button->id == dialog.defaultId;
        const bool isDefault = (button->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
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
    draw::Canvas canvas(rect.right, rect.bottom, draw::colour::Face);
    PaintBorder(*dialog, canvas);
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
    if (dialog == nullptr || system_menu::Greyed(window, SC_CLOSE)) return;
    const HWND cancel = GetDlgItem(window, IDCANCEL);
    if (cancel != 0 && !IsWindowEnabled(cancel)) return;
    SendMessage(window, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

LRESULT DefaultHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record* dialog = Find(window);
    if (dialog == nullptr) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_NCACTIVATE:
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
            dialog->savedFocus = focus;
        }
        return 0;
    case WM_SETFOCUS:
        if (const HWND target = NextTabStop(*dialog, 0, false); target != 0) SetFocus(target);
        return 0;
    case WM_CLOSE: Close(window); return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            Close(window);
            return 0;
        }
        if (system_menu::Command(window, wParam)) return 0;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The box in the caption bar drops the system menu down.
        if (InRect(MenuBox(dialog->style), lParam))
            SendMessage(window, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return 0;
    case WM_ERASEBKGND: PaintDialog(window); return TRUE;
    case WM_PAINT: PaintDialog(window); return 0;
    case DM_GETDEFID:
        return dialog->defaultId != 0 ? MAKELPARAM(dialog->defaultId, HasDefaultId) : 0;
    case DM_SETDEFID:
        dialog->defaultId = wParam;
        UpdateDefaultLook(*dialog, GetFocus());
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = 0;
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
    if (dialog != nullptr && dialog->procedure != nullptr) {
        const BOOL handled = dialog->procedure(window, message, wParam, lParam);
        if (handled != 0) return handled;
        dialog = Find(window);  // the procedure may have destroyed the dialog
    }
    return DefaultHandling(window, message, wParam, lParam);
}

bool HasCaption(const DialogTemplate& layout) { return (layout.style & WS_CAPTION) == WS_CAPTION; }

}  // namespace

Record* Find(HWND window) { return window_table::ClassStateOf<Record>(window); }

int IndexOf(const Record& dialog, HWND control)
{
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i] == control) return static_cast<int>(i);
    }
    return -1;
}

void ControlFocused(HWND control)
{
    Record* dialog = Find(GetParent(control));
    if (dialog == nullptr || IndexOf(*dialog, control) < 0) return;
    dialog->savedFocus = control;
    UpdateDefaultLook(*dialog, control);
}

RECT WindowRect(const DialogTemplate& layout)
{
    const int top = BorderWidth + (HasCaption(layout) ? CaptionHeight : 0);
    return draw::Rect(0, 0, dialog_units::ToPixelsX(layout.cx) + 2 * BorderWidth,
                      dialog_units::ToPixelsY(layout.cy) + top + BorderWidth);
}

HWND Create(const DialogTemplate& layout, HWND owner, DLGPROC procedure, LPARAM initParam,
            bool centre)
{
    RegisterDialogClass();
    controls::RegisterClasses();
    const int originX = BorderWidth,
              originY = BorderWidth + (HasCaption(layout) ? CaptionHeight : 0);
    const RECT frame = WindowRect(layout);
    const int width = frame.right, height = frame.bottom;
    int x = 0, y = 0;
    if (centre) {
        const RECT monitor = monitors::ForCentring();
        x = monitor.left + (monitor.right - monitor.left - width) / 2;
        y = monitor.top + (monitor.bottom - monitor.top - height) / 2;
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
        y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    }
    const DWORD style = (layout.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    const HWND window =
        CreateWindowEx(0, DialogClass, layout.caption != nullptr ? layout.caption : "", style, x, y,
                       width, height, owner, 0, 0, nullptr);
    if (window == 0) return 0;
    if (centre) window_table::SetPlacement(window, Placed::Centred);
    // The controls show inside the frame and below the caption, whatever their template says.
    window_table::SetChildArea(
        window, draw::Rect(BorderWidth, originY, width - BorderWidth, height - BorderWidth));
    auto record = std::make_unique<Record>();
    record->window = window;
    record->owner = owner;
    record->procedure = procedure;
    record->style = style;
    record->caption = layout.caption != nullptr ? layout.caption : "";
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
        if (control == 0) {
            DestroyWindow(window);
            return 0;
        }
        controls::Attach(control, kind, item.id, itemStyle, item.text != nullptr ? item.text : "",
                         cx, cy);
        Find(window)->controls.push_back(control);
        if (kind == controls::Kind::Button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            Find(window)->defaultId == 0) {
            Find(window)->defaultId = item.id;
        }
    }

    const HWND first = NextTabStop(*Find(window), 0, false);
    const LRESULT setFocus = SendMessage(window, WM_INITDIALOG, first, initParam);
    Record* made = Find(window);
    if (made == nullptr || !IsWindow(window)) return 0;
    const HWND chosen = GetFocus();
    ShowWindow(window, SW_SHOWNORMAL);
    SetActiveWindow(window);
    made = Find(window);
    if (made == nullptr) return 0;
    // TRUE from WM_INITDIALOG: the first tab stop (found again: the procedure
    // may have checked a radio button or disabled a control); FALSE: what the
    // procedure chose.
    const HWND focus =
        setFocus != 0 ? NextTabStop(*made, 0, false) : (IndexOf(*made, chosen) >= 0 ? chosen : 0);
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
    const bool ownerWasEnabled = owner != 0 && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    const std::shared_ptr<const Ending> ending = dialog->ending;
    const BOOL noQuit = modal::Run(window, ending->ended, [window](MSG& message) {
        return IsDialogMessage(window, &message) != 0;
    });
    int result = ending->ended ? ending->result : 0;
    if (!noQuit) result = 0;  // WM_QUIT ends the dialog; the loop posted it again
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    // The owner becomes active before the dialog goes, so the focus returns to it.
    if (owner != 0 && IsWindow(owner)) SetActiveWindow(owner);
    if (IsWindow(window)) DestroyWindow(window);
    return result;
}

}  // namespace dialog
