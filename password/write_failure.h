// The message a dialog shows when the settings file could not be written: it
// says what was not saved and names the file, and the dialog stays open so
// that nothing the user typed or chose is lost.
#pragma once

#include "platform/types.h"

void ShowWriteFailure(HWND owner, const char* what);
