/*
 * Turns frames of palette indices into the window's own pixel format and sends the whole picture
 * on each Put. Open supplies the connection and visual; Put then makes an image of the frame's
 * size if needed, rebuilds the colour table when it is stale, converts and sends. All of them
 * share the image part of the backend's record. A refused shared attach is noticed only if
 * RequestFailed is called while MakeShared syncs.
 */
#include "platform/backends/xwindow/xwindow_image.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/shm.h>

#include <bit>
#include <vector>

#include "platform/backends/sdl/sdl_convert.h"
#include "platform/backends/xwindow/xwindow_record.h"
#include "platform/drawing/display.h"

namespace xwindow_backend::image {

namespace {

// The image's part of the backend's record.
State& s = record.image;

void* const NoSegment = reinterpret_cast<void*>(-1);

// Fits an 8-bit value to the mask's width and moves it into place. For 255 and mask 0xF800, shift
// is 11 and bits 5, so 255 >> 3 = 31 lands as 0xF800. The mask must be one unbroken, nonzero run
// of bits.
uint32_t Channel(BYTE value, unsigned long mask)
{
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const uint32_t scaled =
        bits >= 8 ? static_cast<uint32_t>(value) << (bits - 8) : value >> (8 - bits);
    return scaled << shift;
}

void BuildTable(const DisplayFrame& frame)
{
    const auto& palette = *frame.palette;
    for (int i = 0; i < display::SystemPaletteSize; ++i) {
        s.table[i] = Channel(palette[i].red, s.visual->red_mask) |
                     Channel(palette[i].green, s.visual->green_mask) |
                     Channel(palette[i].blue, s.visual->blue_mask);
    }
    s.tableValid = true;
}

void ForgetImage()
{
    s.image->data = nullptr;  // the pixels are the vector's or the segment's
    XDestroyImage(s.image);
    s.image = nullptr;
}

// The vector keeps its memory for the next Ensure; Release is what gives it back.
void Drop()
{
    if (s.image == nullptr) return;
    if (s.shared.shmaddr != nullptr) {
        XShmDetach(s.display, &s.shared);
        XSync(s.display, False);
        shmdt(s.shared.shmaddr);
        s.shared = XShmSegmentInfo{};
    }
    ForgetImage();
}

// On failure the image is null and the segment record blank again, so Ensure can go on to a plain
// image.
bool MakeShared(int width, int height)
{
    s.image =
        XShmCreateImage(s.display, s.visual, s.depth, ZPixmap, nullptr, &s.shared, width, height);
    if (s.image == nullptr) return false;
    const size_t bytes = static_cast<size_t>(s.image->bytes_per_line) * height;
    s.shared.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = s.shared.shmid >= 0 ? shmat(s.shared.shmid, nullptr, 0) : NoSegment;
    if (address != NoSegment) {
        s.shared.shmaddr = s.image->data = static_cast<char*>(address);
        s.shared.readOnly = False;
        // Cleared before the attach, because RequestFailed may set it during the sync below.
        s.sharingFailed = false;
        XShmAttach(s.display, &s.shared);
        XSync(s.display, False);
    }
    // Marked for removal at once: it goes when both sides have let go.
    if (s.shared.shmid >= 0) shmctl(s.shared.shmid, IPC_RMID, nullptr);
    if (address != NoSegment && !s.sharingFailed) return true;
    if (address != NoSegment) shmdt(address);
    s.shared = XShmSegmentInfo{};
    ForgetImage();
    s.sharedOpcode = 0;  // never try again
    return false;
}

bool Ensure(int width, int height)
{
    if (s.image != nullptr && s.image->width == width && s.image->height == height) return true;
    Drop();
    if (s.sharedOpcode != 0 && MakeShared(width, height)) return true;
    s.pixels.assign(static_cast<size_t>(width) * height, 0);
    s.image = XCreateImage(s.display, s.visual, s.depth, ZPixmap, 0,
                           reinterpret_cast<char*>(s.pixels.data()), width, height, 32, width * 4);
    return s.image != nullptr;
}

}  // namespace

void Open(Display* display, Visual* visual, int depth)
{
    Close();
    s.display = display;
    s.visual = visual;
    s.depth = depth;
    // The opcode is filled in only when the extension is present; Ensure reads zero as no sharing.
    int firstEvent = 0, firstError = 0;
    if (XShmQueryExtension(display))
        XQueryExtension(display, "MIT-SHM", &s.sharedOpcode, &firstEvent, &firstError);
}

void Put(Window window, GC gc, const DisplayFrame& frame, bool paletteChanged)
{
    const int width = frame.width;
    const int height = frame.height;
    if (s.display == nullptr || width <= 0 || height <= 0 || !Ensure(width, height)) return;
    if (!s.tableValid || paletteChanged) BuildTable(frame);
    sdl_backend::ConvertIndexed(frame.pixels, width, width, height, s.table, s.image->data,
                                s.image->bytes_per_line);
    if (s.shared.shmaddr != nullptr) {
        XShmPutImage(s.display, window, gc, s.image, 0, 0, 0, 0, width, height, False);
        XSync(s.display, False);  // the server has copied the pixels before we change them
    } else {
        XPutImage(s.display, window, gc, s.image, 0, 0, 0, 0, width, height);
        XFlush(s.display);
    }
}

// An extension's requests share one major opcode, so any failed MIT-SHM request matches.
void RequestFailed(int requestCode)
{
    if (s.sharedOpcode != 0 && requestCode == s.sharedOpcode) s.sharingFailed = true;
}

void Release()
{
    if (s.display != nullptr) Drop();
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    std::vector<uint32_t>().swap(s.pixels);
}

void Close()
{
    // The image must go first: the reset below forgets the display and pointers that Drop needs.
    if (s.display != nullptr) Drop();
    s = State{};
}

}  // namespace xwindow_backend::image
