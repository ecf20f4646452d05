// The change-password dialog: checks the old password when one is stored,
// takes the new one twice and stores it at once. Its Help button and F1
// open the help at the screen-saver password.
#pragma once

#include "platform/types.h"
#include "resources/dialogs.h"

// The dialog's copy of the stored, encoded password, read when it opens.
extern char (&StoredPassword)[21];
// The result of the last help request; not cleared when help closes.
extern int16_t& HelpStarted;

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr DWORD PasswordHelpContext = 9000;
