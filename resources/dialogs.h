// The numbers of the program's dialog templates and of the controls in them
// that the program talks to: the one place they are defined, for the templates
// and for the dialogs' code alike.
#pragma once

#include "platform/types.h"

// The dialogs.
constexpr UINT IDD_INVALID_PASSWORD = 110;
constexpr UINT IDD_CHANGE_PASSWORD = 2000;
constexpr UINT IDD_PASSWORD_PROMPT = 2001;
constexpr UINT IDD_SETUP = 2003;

constexpr int IDC_UNNAMED = 0xFFFF;  // a control the program never looks up

// The password prompt (2001) and the incorrect-password box (110).
constexpr int IDC_PASSWORD_LABEL = 103;
constexpr int IDC_PASSWORD_FIELD = 107;
constexpr int IDC_PASSWORD_ICON = 108;

// The change-password dialog (2000).
constexpr int IDC_OLD_LABEL = 100;
constexpr int IDC_NEW_LABEL = 101;
constexpr int IDC_RETYPE_LABEL = 102;
constexpr int IDC_OLD_FIELD = 104;
constexpr int IDC_NEW_FIELD = 105;
constexpr int IDC_RETYPE_FIELD = 106;
constexpr int IDC_HELP = 109;

// The setup dialog (2003): five numbers, each a scroll bar with a box that
// shows its value, the palette effect, and the password options.
constexpr int IDC_RATE_BOX = 102;
constexpr int IDC_TYPE_BOX = 103;
constexpr int IDC_WAVES_BOX = 104;
constexpr int IDC_DELAY_BOX = 1005;
constexpr int IDC_TWEAK_BOX = 1006;
constexpr int IDC_RATE_BAR = 1007;
constexpr int IDC_TYPE_BAR = 1008;
constexpr int IDC_DELAY_BAR = 1009;
constexpr int IDC_WAVES_BAR = 1010;
constexpr int IDC_TWEAK_BAR = 1011;
constexpr int IDC_PROTECTED = 108;
constexpr int IDC_SET_PASSWORD = 109;
constexpr int IDC_BUGIFY = 1012;
constexpr int IDC_STRIPED = 1013;
constexpr int IDC_RANDOM = 1014;
constexpr int IDC_SMOOTH = 1016;
constexpr int IDC_COURSE = 1017;
constexpr int IDC_SHIFTED = 1018;
