// The entry of the program and its two run modes: the saver run ("/s", "-s",
// "s", in any letter case) and the setup run (everything else; "/c", "-c" and
// "c" make the setup dialog owned by the active window).
#pragma once

#include "platform/types.h"

// Returns the exit code: 0 after the saver run, 1 after the setup run.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showState);

// Whether the command line asks for the saver run.
bool IsSaverRun(const char* commandLine);

// The setup run: runs the setup dialog; 0 when its procedure could not be
// made callable, else 1.
int RunSetupDialog(HINSTANCE instance, BOOL owned);
// The saver's own step before the setup dialog: nothing to do.
BOOL PrepareSetupDialog(HINSTANCE instance);
