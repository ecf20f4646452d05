// Whether another copy of the program runs for this user: a lock on a file
// in $XDG_RUNTIME_DIR (or, without one, the configuration folder), held for
// the life of the process.
#pragma once

#include "platform/types.h"

// Takes the lock if it is free. Returns the previous-instance handle of the
// entry: 0 when this is the only copy, nonzero when another holds the lock.
HINSTANCE ClaimInstanceLock();
