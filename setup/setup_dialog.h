// The setup dialog: five numbers on scroll bars, the palette effect on five
// radio buttons, the shifted movement and password protection on two check
// boxes, and the button that changes the password. OK writes all eight
// settings; Cancel writes nothing.
#pragma once

#include "platform/types.h"
#include "resources/dialogs.h"

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
