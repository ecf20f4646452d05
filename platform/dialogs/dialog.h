// The dialog manager's declarations beyond user.h: the control classes' style
// bits and notifications, the dialog styles, and the calls that the modal loop
// and message boxes share.
#pragma once

#include "platform/dialogs/dialog_template.h"
#include "platform/windows/user.h"

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x00000040;

// Button styles (the low word of a BUTTON's style) and notifications.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr WORD BN_CLICKED = 0;

// Scroll bar styles: only horizontal bars are drawn and driven.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// Static styles.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_TYPEMASK = 0x000F;
constexpr DWORD SS_NOPREFIX = 0x0080;

// Edit styles and notifications.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr WORD EN_CHANGE = 0x0300;

// WM_GETDLGCODE: what keys a control wants for itself.
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Button messages beyond BM_GETCHECK / BM_SETCHECK.
constexpr UINT BM_SETSTYLE = WM_USER + 4;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_GETSTATE = WM_USER + 2;

// Handles the dialog keys of a message meant for the dialog or one of its
// controls; TRUE when the message was used up.
BOOL IsDialogMessage(HWND dialog, MSG* message);

// Template dialog units to pixels (base units of the dialog font).
BOOL MapDialogRect(HWND dialog, RECT* rect);

namespace dialog {

// Builds a dialog from a template (owned by `owner`) with its controls, without
// running it; 0 when the window cannot be made. WM_INITDIALOG is sent with
// `initParam` in lParam.
HWND Create(const DialogTemplate& layout, HWND owner, DLGPROC procedure, LPARAM initParam);

// The window a template makes, placed at 0,0: its client area in pixels with
// the border around it and the caption bar above it when it has one.
RECT WindowRect(const DialogTemplate& layout);

// Runs a dialog made by Create modally until EndDialog, then destroys it.
int RunModal(HWND dialog, HWND owner);

// The dialog's non-client sizes: a modal border and a caption bar.
constexpr int BorderWidth = 4;
constexpr int CaptionHeight = 19;

// Of a framed window `width` pixels wide with `style` (the dialogs, the help
// window), in its own pixels: the system-menu box (empty without one), and
// what moves the window when dragged, the caption bar but the box (empty
// without a caption).
RECT MenuBox(DWORD style);
RECT DragArea(DWORD style, int width);

}  // namespace dialog
