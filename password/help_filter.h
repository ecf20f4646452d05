// The F1 filter: while a dialog's modal loop runs, F1 going down becomes the
// program's own help request message, posted to the top-level window that
// holds the focus, and the key is swallowed. Only the change-password dialog
// acts on the request.
#pragma once

#include "platform/types.h"
#include "platform/windows/user.h"

// Registered under the saver's section name; 0 until then or when that failed.
extern UINT& HelpRequestMessage;
extern HOOKPROC& PreviousFilterHook;

void InstallHelpFilter(HINSTANCE instance);
void RemoveHelpFilter();
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam);
