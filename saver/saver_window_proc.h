// The saver window procedure: binds the engine to the full-screen window. At
// the first erase of its background it starts the engine; every timer message
// runs five frame steps; its destruction stops the timer and releases the
// display surface. Everything else goes to the default saver behaviour.
#pragma once

#include "platform/types.h"

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr int FrameStepsPerTimer = 5;
