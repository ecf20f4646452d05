// The web backend: the layer's screen shown on a canvas that fills a browser
// page, with the page's keyboard, mouse and touch input. Built with Emscripten
// and ASYNCIFY: the wait for input sleeps by handing control back to the
// browser, so the program's message loops run unchanged.
//
// The screen is the page's size (CSS pixels) when the backend opens; the
// canvas is stretched to the window afterwards and pointer positions are
// mapped back. A present that changes anything asks for the browser's next
// animation frame, on which the last frame presented is turned into RGBA
// through its palette and drawn. The tick count is the wall clock in
// milliseconds modulo 2^32. Before the pointer's first move its position is
// the screen's centre, so the saver's corner check passes; the cursor cannot be
// moved (no setCursorPos). A touch is the left button. Saver mode
// hides the cursor and the page's own controls (index.html's "body.saver").
// Not implemented: a resized window or a change of full screen resizing the
// screen, high-density displays' device pixels, keyboard layouts' dead keys.
#pragma once

#include "platform/backend.h"

namespace web_backend {

// Sizes the page's canvas to the window and starts listening to its input.
const BackendOps* Open();

// Draws the frame on the canvas now, sizing the canvas to the screen; the
// still picture uses it after a headless run.
void ShowScreen(const DisplayFrame& frame);

}  // namespace web_backend
