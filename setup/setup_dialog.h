// The setup dialog: the eight settings on scroll bars, radio buttons and
// check boxes, and the button that changes the password.
#pragma once

#include "platform/types.h"

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
