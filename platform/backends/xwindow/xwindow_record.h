// The given-window backend's state: one record made of the connection's part
// (xwindow_backend.cpp) and the image's (xwindow_image.h). Not for use outside
// this folder.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/backend.h"
#include "platform/backends/xwindow/xwindow_backend.h"
#include "platform/backends/xwindow/xwindow_image.h"

namespace xwindow_backend {

// xwindow_backend.cpp's part: the window, the end and the frame presented last.
struct Connection {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    int16_t width = 0;  // the window's size, as last heard
    int16_t height = 0;
    End end = End::Running;
    DisplayFrame frame;    // the frame presented last
    bool changed = false;  // since it was last shown
    bool paletteChanged = false;
    bool presented = false;
    bool exposed = false;
    bool owed = false;  // a changed screen waits for the next refresh
    uint64_t lastPresent = 0;
};

struct Record {
    Connection connection;
    image::State image;
};

extern Record record;

}  // namespace xwindow_backend
