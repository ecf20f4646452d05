// Off-screen drawing for the layer's own windows (dialogs, controls, message
// boxes): a canvas of system-palette entries, the 3-D shapes of grey controls,
// and the copy of a finished canvas onto a window through a device context.
//
// Controls paint a whole canvas and then copy it in one transfer, so that their
// painting can be checked without a screen and goes through gdi's clipping.
// Only the static colours are used: their entries never change, whatever
// palette the picture behind has realised.
#pragma once

#include <vector>

#include "platform/types.h"

namespace draw {

// System-palette entries of the static colours (see display.cpp).
namespace colour {
constexpr BYTE Black = 0;
constexpr BYTE DarkRed = 1;
constexpr BYTE DarkGreen = 2;
constexpr BYTE Olive = 3;
constexpr BYTE Navy = 4;
constexpr BYTE Purple = 5;
constexpr BYTE Teal = 6;
constexpr BYTE LightGrey = 7;
constexpr BYTE MidGrey = 247;  // 160, 160, 164
constexpr BYTE DarkGrey = 248;
constexpr BYTE Red = 249;
constexpr BYTE Green = 250;
constexpr BYTE Yellow = 251;
constexpr BYTE Blue = 252;
constexpr BYTE White = 255;

// The roles of the grey 3-D look.
constexpr BYTE Face = LightGrey;
constexpr BYTE Shadow = DarkGrey;
constexpr BYTE Highlight = White;
constexpr BYTE Text = Black;
constexpr BYTE GreyText = DarkGrey;
constexpr BYTE Caption = Navy;
constexpr BYTE InactiveCaption = White;
constexpr BYTE CaptionText = White;
constexpr BYTE InactiveCaptionText = Black;
constexpr BYTE WindowBackground = White;
constexpr BYTE Frame = Black;
}  // namespace colour

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, BYTE fill = colour::Face);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Outside the canvas: 0 (black), and setting does nothing.
    BYTE At(int x, int y) const;
    void Set(int x, int y, BYTE entry);
    const std::vector<BYTE>& Pixels() const { return pixels_; }

    // Rectangles are [left, right) x [top, bottom), clipped to the canvas.
    void Fill(const RECT& rect, BYTE entry);
    // A one-pixel outline just inside the rectangle.
    void Frame(const RECT& rect, BYTE entry);
    void HLine(int x0, int x1, int y, BYTE entry);  // x0 .. x1 - 1
    void VLine(int x, int y0, int y1, BYTE entry);  // y0 .. y1 - 1
    // Light top-left and dark bottom-right edges, `depth` pixels deep
    // (swapped when sunken): the raised face of a button or a sunken well.
    void Bevel(const RECT& rect, bool raised, int depth, BYTE light = colour::Highlight,
               BYTE dark = colour::Shadow);
    // A dotted outline on every other pixel: the focus mark.
    void DottedFrame(const RECT& rect, BYTE entry);

    // How many pixels inside the rectangle hold the entry (for checks).
    int Count(const RECT& rect, BYTE entry) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<BYTE> pixels_;
};

// Copies the canvas to (x, y) of the context's window; the context clips it.
void Blit(HDC dc, int x, int y, const Canvas& canvas);

constexpr RECT Rect(int left, int top, int right, int bottom)
{
    return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                static_cast<int16_t>(bottom)};
}
constexpr RECT Inset(const RECT& rect, int by)
{
    return Rect(rect.left + by, rect.top + by, rect.right - by, rect.bottom - by);
}

}  // namespace draw
