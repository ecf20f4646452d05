// The given-window backend: the layer's screen drawn into an X window that
// another program made and owns (a screen-saver daemon's window, a settings
// program's preview), at that window's size.
//
// Needs Xlib and a TrueColor visual of 24 or 32 bits. It takes no input and
// grabs nothing: the window's owner does that. It listens only to the
// window's structure (size, destruction) and exposure, so it never competes
// with the owner for input. The screen is the window's size when it opened;
// when the window changes size or goes away, or Interrupt is called, the next
// wait reports Quit and End says why. Presents are converted into one image,
// shared with the server where it can attach it, and paced to one a refresh
// (60 a second).
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace xwindow_backend {

// Connects to $DISPLAY and takes the window (0: the screen's root window).
// Returns nullptr and a one-line reason on failure.
const BackendOps* Open(unsigned long window, std::string& error);
void Close();

// The window's size now.
void WindowSize(int16_t* width, int16_t* height);

enum class End {
    Running,  // still running
    Resized,  // the window changed size: the screen should be made again
    Gone,     // the window was destroyed or the display closed
    Stopped,  // Interrupt was called
};
End WhyEnded();
// Lets the backend run again after a Resized end; the frame presented last
// and the image it was put into are let go.
void Resume();
// Waits, drawing nothing and holding no image, until the window changes size
// or goes or Interrupt is called (see WhyEnded).
void WaitForChange();

// Ends the run at the next wait. Safe to call from a signal handler.
void Interrupt();

}  // namespace xwindow_backend
