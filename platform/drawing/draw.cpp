/*
 * Draws shapes into a memory block of one-byte palette entries and copies the finished picture to
 * a window through gdi. Solid lines, frames and bevels all come down to Canvas::Fill, which clips
 * once and then writes whole runs of a row; dotted frames go through Set, which checks each pixel.
 * Nothing reaches a window until Blit turns the canvas into an 8-bit bitmap, and SetDIBitsToDevice
 * clips that to the window.
 */
#include "platform/drawing/draw.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/drawing/display.h"
#include "platform/drawing/gdi.h"

namespace draw {

// Negative sizes become 0. The pixel count is taken from the clamped members, so width_ and
// height_ must stay declared before pixels_.
Canvas::Canvas(int width, int height, BYTE fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill)
{
}

BYTE Canvas::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return colour::Black;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::Set(int x, int y, BYTE entry)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = entry;
}

void Canvas::Fill(const RECT& rect, BYTE entry)
{
    const int left = std::max<int>(rect.left, 0), right = std::min<int>(rect.right, width_);
    const int top = std::max<int>(rect.top, 0), bottom = std::min<int>(rect.bottom, height_);
    // Without this test a negative width would turn into a huge size_t in memset. An empty height
    // needs no test, as the loop then does not run.
    if (left >= right) return;
    for (int y = top; y < bottom; ++y) {
        std::memset(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                             static_cast<size_t>(left)],
                    entry, static_cast<size_t>(right - left));
    }
}

void Canvas::HLine(int x0, int x1, int y, BYTE entry) { Fill(Rect(x0, y, x1, y + 1), entry); }
void Canvas::VLine(int x, int y0, int y1, BYTE entry) { Fill(Rect(x, y0, x + 1, y1), entry); }

void Canvas::Frame(const RECT& rect, BYTE entry)
{
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    HLine(rect.left, rect.right, rect.top, entry);
    HLine(rect.left, rect.right, rect.bottom - 1, entry);
    VLine(rect.left, rect.top, rect.bottom, entry);
    VLine(rect.right - 1, rect.top, rect.bottom, entry);
}

void Canvas::Bevel(const RECT& rect, bool raised, int depth, BYTE light, BYTE dark)
{
    const BYTE topLeft = raised ? light : dark;
    const BYTE bottomRight = raised ? dark : light;
    for (int i = 0; i < depth; ++i) {
        const RECT r = Inset(rect, i);
        // Each ring is one pixel further in, so a depth greater than half the rectangle ends here.
        if (r.left >= r.right || r.top >= r.bottom) break;
        // The light edges stop one pixel short, leaving the top-right and bottom-left corners to
        // the other colour. In a 4 x 4 rectangle at 0 they cover 0 to 2, and row 3 and column 3
        // are wholly bottomRight.
        HLine(r.left, r.right - 1, r.top, topLeft);
        VLine(r.left, r.top, r.bottom - 1, topLeft);
        HLine(r.left, r.right, r.bottom - 1, bottomRight);
        VLine(r.right - 1, r.top, r.bottom, bottomRight);
    }
}

void Canvas::DottedFrame(const RECT& rect, BYTE entry)
{
    for (int x = rect.left; x < rect.right; x += 2) {
        Set(x, rect.top, entry);
        Set(x, rect.bottom - 1, entry);
    }
    for (int y = rect.top; y < rect.bottom; y += 2) {
        Set(rect.left, y, entry);
        Set(rect.right - 1, y, entry);
    }
}

int Canvas::Count(const RECT& rect, BYTE entry) const
{
    int count = 0;
    for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, height_); ++y) {
        for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, width_); ++x) {
            if (At(x, y) == entry) ++count;
        }
    }
    return count;
}

void Blit(HDC dc, int x, int y, const Canvas& canvas)
{
    if (canvas.Width() == 0 || canvas.Height() == 0) return;
    // An 8-bit picture whose colour table holds the system palette's colours:
    // gdi maps each static colour back to its own entry.
    auto info = std::make_unique<BITMAPINFO>();
    std::memset(info.get(), 0, sizeof(BITMAPINFO));
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = canvas.Width();
    header.biHeight = canvas.Height();  // rows from the bottom
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = 256;
    const auto& system = display::SystemPalette();
    for (int i = 0; i < 256; ++i) {
        // The table is read back as blue, green, red and a spare byte. A canvas entry from 10 to
        // 245 would come out as the nearest static colour, not as itself.
        info->bmiColors[4 * i + 0] = system[i].blue;
        info->bmiColors[4 * i + 1] = system[i].green;
        info->bmiColors[4 * i + 2] = system[i].red;
    }
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 takes 8, a width of 8 stays
    // 8.
    const size_t stride = (static_cast<size_t>(canvas.Width()) + 3) & ~static_cast<size_t>(3);
    std::vector<BYTE> bits(stride * static_cast<size_t>(canvas.Height()), 0);
    for (int row = 0; row < canvas.Height(); ++row) {
        std::memcpy(
            &bits[static_cast<size_t>(canvas.Height() - 1 - row) * stride],
            &canvas.Pixels()[static_cast<size_t>(row) * static_cast<size_t>(canvas.Width())],
            static_cast<size_t>(canvas.Width()));
    }
    SetDIBitsToDevice(dc, x, y, canvas.Width(), canvas.Height(), 0, 0, 0,
                      static_cast<UINT>(canvas.Height()), bits.data(), info.get(), DIB_RGB_COLORS);
}

}  // namespace draw
