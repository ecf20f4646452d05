// The image the layer's screen is converted into and put into the window: in
// memory shared with the X server where it can attach it (a local display),
// else in the program's own. Not for use outside this folder.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_convert.h"

namespace xwindow_backend::image {

// The image's part of the backend's record (xwindow_record.h).
struct State {
    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    XImage* image = nullptr;
    std::vector<uint32_t> pixels;  // the image's, when not shared
    XShmSegmentInfo shared{};      // shmaddr set: the image is shared
    int sharedOpcode = 0;          // the MIT-SHM request code; 0: not to be used
    bool sharingFailed = false;
    sdl_backend::PixelTable table{};
    bool tableValid = false;
};

// For windows of this visual (TrueColor, 24 or 32 bits) on this connection.
void Open(Display* display, Visual* visual, int depth);
// Converts the frame's screen through its palette (the colour table is built
// again when the palette changed) and puts it at the window's top left.
void Put(Window window, GC gc, const DisplayFrame& frame, bool paletteChanged);
// An X error came for the request code: if it was sharing memory, the server
// cannot reach ours, and the image is kept in the program's memory from now.
void RequestFailed(int requestCode);
// Lets go of the image and its pixels; the next Put makes it again.
void Release();
void Close();

}  // namespace xwindow_backend::image
