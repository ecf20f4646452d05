// A window's picture on X11 as an image of its size, in memory shared with
// the X server where it can attach it (a local server), else in the program's
// own; the rows asked for are put into the window. Xlib only: for every
// backend that draws into X windows.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace x11 {

class Image {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Moved, what it holds goes along; the one it replaces must have been
    // dropped (it takes the other's place in a record made afresh).
    Image(Image&& other) noexcept { *this = std::move(other); }
    Image& operator=(Image&& other) noexcept
    {
        std::swap(image_, other.image_);
        std::swap(pixels_, other.pixels_);
        std::swap(shared_, other.shared_);
        return *this;
    }
    ~Image() = default;  // Drop first, while the connection is open

    // An image of width x height pixels of the visual (32 bits a pixel);
    // `share`: whether to try shared memory, made false when shared memory
    // could not be had (a remote server refuses it), so that it is not tried
    // for every image again. False when no image could be made.
    bool Ensure(Display* display, Visual* visual, int depth, int width, int height, bool& share);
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

}  // namespace x11
