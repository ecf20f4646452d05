// The web backend: the layer's screen shown on a canvas that fills a browser
// page, with the page's keyboard, mouse and touch input. Built with Emscripten
// and ASYNCIFY: the wait for input sleeps by handing control back to the
// browser, so the program's message loops run unchanged.
//
// The canvas has the device's pixels: the page's size in CSS pixels times
// devicePixelRatio. A run's screen is those pixels divided by the screen
// scale it is opened with, each of its pixels repeated that many times each
// way; or the run has the device's pixels and the dialogs over its picture
// are magnified by the page's own scale (devicePixelRatio rounded, at most 3)
// as on a dense screen (platform/pixels/magnified.h). Pointer positions are
// turned back into the screen's. A page whose size or pixel ratio changes and then rests for a
// moment ends the run (a Quit, as a display going away would) and says so
// through Resized(): the page runs it again at the new size.
//
// Frames are sent to the canvas by the pixels folder's one pacing rule
// (platform/pixels/pacing.h), and only the rows
// that changed are converted (all of them when a colour did); the wait for
// input wakes for an owed frame, as the desktop's does. The tick count is the
// wall clock in milliseconds modulo 2^32. Before the pointer's first move its
// position is the screen's centre, so the saver's corner check passes; the
// cursor cannot be moved (no setCursorPos). A touch is the left button. Saver
// mode hides the cursor and the page's own controls (index.html's
// "body.saver"). Not implemented: keyboard layouts' dead keys.
#pragma once

#include "platform/backend.h"
#include "platform/pixels/scale.h"

namespace web_backend {

// The page as the browser has it now: its size in device pixels, its
// devicePixelRatio and that ratio as the sources of its scale (dots per inch
// over 96, rounded half up).
struct PageSize {
    int16_t width = 0;
    int16_t height = 0;
    double ratio = 1;
    scale::Sources scale;
};
PageSize CurrentPage();

// Sizes the canvas to the page's device pixels, starts listening to its
// input (once) and opens a run whose screen is the canvas divided by
// `screenScale` (at least 1); with `magnifyDialogs`, at screen scale 1, the
// dialogs are magnified over the picture.
const BackendOps* Open(int screenScale, bool magnifyDialogs);

// Whether the page's size changed since Open and has come to rest.
bool Resized();

// Draws the frame on the canvas now, one canvas pixel per screen pixel, the
// canvas sized to the screen and shown at the device's pixels; the still
// picture uses it after a headless run.
void ShowScreen(const DisplayFrame& frame);

}  // namespace web_backend
