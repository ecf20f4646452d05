// The screen hack's run: the saver's picture, painted by the saver window's
// own procedure, timers and engine exactly as in the saver run, in a window
// that another program owns. The daemon owns input, blanking and locking, so
// the saver run's frame (its prompt, corner and mouse rules) takes no part.
#pragma once

#include <string>

#include "hack/hack_options.h"

// Draws into the window (0: the root window) until it goes or the run is
// interrupted; a change of the window's size starts the picture again at the
// new size. A size too large for the memory the run may use
// (platform/system/screen_memory.h) ends the run at the start; later it gets
// one line on stderr, and the run draws nothing until the window is made
// small enough again. Returns the exit status: 0 when the window went or the
// run was interrupted, 1 when the display, the window or its size did not do
// (one line on stderr).
int RunHack(const HackOptions& options, unsigned long window);

// The run's settings file: control.ini's eight values (as the saver reads
// them) with the command line's on top, and no password.
std::string HackSettingsText(const HackOptions& options);
