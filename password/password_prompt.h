// The password gate of a protected saver, with its two modal dialogs: the
// prompt (one try at the password) and the incorrect-password box shown over
// it after a wrong one.
#pragma once

#include "platform/types.h"
#include "resources/dialogs.h"

// The saver's name (string 1): the caption of the prompt and of the boxes.
extern char (&SaverTitle)[40];
extern int16_t& InvalidBoxShowing;
extern int16_t& InvalidBoxEnding;

// TRUE when the saver may close: no protection, or the right password typed.
BOOL PasswordGate(HWND saverWindow);

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Loads SaverTitle from the string table when it is still empty.
void LoadSaverTitle();
