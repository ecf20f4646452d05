// Whether another saver runs for this user on this display: a lock on a file
// named for the user and the display, held for the life of the process. The
// file lives in $XDG_RUNTIME_DIR or, when that cannot be used, in the
// configuration folder (and there too when the file found in the runtime
// folder is not the user's own). Only saver runs take it: an open setup never keeps a
// saver from starting.
#pragma once

#include <string>

#include "platform/types.h"

// The display a saver run covers, as the lock is named for it: the X display
// without its screen number (":0" and ":0.0" are one), or, with no X display,
// the Wayland display.
std::string InstanceLockKey(const char* display, const char* waylandDisplay);

// Takes the lock if it is free. Only a regular file of the user's own is
// taken: another user's (in a runtime folder others can write to) could be
// held by them to keep every saver from starting; such a file sends the lock
// to the fallback folder, with one line on standard error. Returns the previous-instance handle of
// the entry: 0 when this is the only copy, nonzero when another holds the lock.
HINSTANCE ClaimInstanceLock();
