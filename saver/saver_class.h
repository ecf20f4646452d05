// The saver window class and the behaviour every saver window has: it hides
// the cursor, keeps the window active, refuses two system commands, and turns
// key presses, mouse buttons, mouse movement beyond a few pixels, the loss of
// the activation and the display's close into a close request, which asks for
// the password first when protection is on. Its destruction ends the message loop.
#pragma once

#include "platform/types.h"

// The saver class's part of the saver layer's record (saver_record.h).
extern HWND& SaverWindowHandle;
// Where the cursor was at the first mouse move, and whether that is known.
extern POINT& MouseAnchor;
extern int16_t& AnchorSet;
// Set from the start of a close request until the password gate has failed;
// stays set once the gate has let the saver close.
extern int16_t& ClosingInProgress;

// Registers the class and makes the topmost full-screen window; FALSE when
// another copy of the program runs (no window is made) or creation failed.
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, int showState,
                       const char* commandLine);

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The class name of the saver window.
constexpr const char* SaverClassName = "WindowsScreenSaverClass";
