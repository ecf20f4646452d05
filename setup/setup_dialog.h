// The setup dialog: five numbers on scroll bars, the palette effect on five
// radio buttons, the shifted movement and password protection on two check
// boxes, and the button that changes the password. OK writes all eight
// settings; Cancel writes nothing.
#pragma once

#include "platform/types.h"

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Control ids of the setup dialog.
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
