// A window's picture on X11 as an image of its size, in memory shared with
// the X server where it can attach it (a local server), else in the program's
// own; the rows asked for are put into the window. Not for use outside this
// folder.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

namespace sdl_backend::detail {

class X11Image {
public:
    X11Image() = default;
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;
    ~X11Image() = default;  // Drop first, while the connection is open

    // An image of width x height pixels of the visual (32 bits a pixel);
    // `share`: whether to try shared memory. False when none could be made.
    bool Ensure(Display* display, Visual* visual, int depth, int width, int height, bool share);
    bool Made() const { return image_ != nullptr; }
    uint8_t* Row(int y) const;
    int Pitch() const;
    // Puts rows top to bottom - 1 at the window's top left; the server has
    // read them once the connection is synced.
    void Put(Display* display, ::Window window, GC gc, int top, int bottom);
    bool Shared() const { return shared_.shmaddr != nullptr; }
    ShmSeg Segment() const { return shared_.shmseg; }
    void Drop(Display* display);

private:
    bool MakeShared(Display* display, Visual* visual, int depth, int width, int height);

    XImage* image_ = nullptr;
    std::vector<uint32_t> pixels_;  // the image's, when not shared
    XShmSegmentInfo shared_{};      // shmaddr set: the image is shared
};

}  // namespace sdl_backend::detail
