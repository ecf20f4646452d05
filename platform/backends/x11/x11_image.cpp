/*
 * Keeps one XImage whose pixels lie either in a System V shared segment or in a vector;
 * shared_.shmaddr tells which, and so how rows are sent and memory is let go. Ensure must succeed
 * before Row or Pitch, which use the image unchecked; the caller then writes pixels and calls Put.
 * Drop needs the open connection and must come before destruction, since the destructor releases
 * neither image nor segment.
 */
#include "platform/backends/x11/x11_image.h"

#include <X11/Xutil.h>
#include <sys/shm.h>

namespace x11 {

namespace {

// What shmat answers when it fails.
void* const NoSegment = reinterpret_cast<void*>(-1);  // NOLINT(performance-no-int-to-ptr)

// Whether the server refused to attach the segment (a remote server), heard
// of by the error handler while the attach is synced.
bool attachFailed = false;

// Xlib's default handler would end the process on this error; here it only sets the flag
// MakeShared reads.
int OnAttachError(Display*, XErrorEvent*)
{
    attachFailed = true;
    return 0;
}

}  // namespace

bool Image::MakeShared(Display* display, Visual* visual, int depth, int width, int height)
{
    image_ = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                             &shared_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image_ == nullptr) return false;
    const size_t bytes = static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(height);
    shared_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = shared_.shmid >= 0 ? shmat(shared_.shmid, nullptr, 0) : NoSegment;
    bool attached = false;
    if (address != NoSegment) {
        shared_.shmaddr = image_->data = static_cast<char*>(address);
        shared_.readOnly = False;
        // Errors of earlier requests reach the previous handler here, so they are not mistaken for
        // a refused attach.
        XSync(display, False);
        attachFailed = false;
        const XErrorHandler handlerBefore = XSetErrorHandler(OnAttachError);
        // XShmAttach only queues the request; the second sync brings any refusal in before the
        // flag is read.
        attached = XShmAttach(display, &shared_) && (XSync(display, False), !attachFailed);
        XSetErrorHandler(handlerBefore);
    }
    // Marked for removal at once: it goes when both sides have let go.
    if (shared_.shmid >= 0) shmctl(shared_.shmid, IPC_RMID, nullptr);
    if (attached) return true;
    if (address != NoSegment) shmdt(address);
    shared_ = XShmSegmentInfo{};
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
}

bool Image::Ensure(Display* display, Visual* visual, int depth, int width, int height, bool& share)
{
    // Only the size is compared: a different visual or depth needs a Drop first.
    if (image_ != nullptr && image_->width == width && image_->height == height) return true;
    Drop(display);
    if (width <= 0 || height <= 0) return false;
    if (share && MakeShared(display, visual, depth, width, height)) return true;
    share = false;
    // Rows have no padding: 100 x 50 pixels take 5000 elements, 400 bytes a row.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    image_ = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                          reinterpret_cast<char*>(pixels_.data()), static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 32, width * 4);
    if (image_ == nullptr) pixels_ = {};
    return image_ != nullptr;
}

uint8_t* Image::Row(int y) const
{
    return reinterpret_cast<uint8_t*>(image_->data) +
           static_cast<ptrdiff_t>(y) * image_->bytes_per_line;
}

int Image::Pitch() const { return image_->bytes_per_line; }

// The bottom row is excluded: top 10 and bottom 14 send four rows, to the same height in the
// window.
void Image::Put(Display* display, ::Window window, GC gc, int top, int bottom)
{
    if (image_ == nullptr || top >= bottom) return;
    const auto width = static_cast<unsigned>(image_->width);
    const auto rows = static_cast<unsigned>(bottom - top);
    if (Shared())
        XShmPutImage(display, window, gc, image_, 0, top, 0, top, width, rows, False);
    else
        XPutImage(display, window, gc, image_, 0, top, 0, top, width, rows);
}

void Image::Drop(Display* display)
{
    if (image_ == nullptr) return;
    if (Shared()) {
        XShmDetach(display, &shared_);
        // The server has handled the detach before the segment is unmapped here.
        XSync(display, False);
        shmdt(shared_.shmaddr);
        shared_ = XShmSegmentInfo{};
    }
    image_->data = nullptr;  // the pixels are the vector's or the segment's
    XDestroyImage(image_);
    image_ = nullptr;
    pixels_ = {};
}

}  // namespace x11
