/*
 * Builds two icons at compile time, a white hand on a red disc and a black exclamation mark on a
 * yellow triangle, and paints them onto a canvas. LoadIcon turns an id into a handle, Picture
 * finds the pixels for a handle, and Draw copies those that are not Transparent.
 */
#include "platform/drawing/system_icons.h"

#include "platform/windows/user.h"

namespace system_icons {

namespace {

using Inside = bool (*)(double x, double y);

// Fills the shape with `fill` and gives it a one-pixel black edge.
constexpr void Shape(IconPicture& picture, Inside inside, BYTE fill)
{
    // Tests the centre of the pixel. Positions off the picture count as outside, so a shape that
    // reaches the border still gets its black edge there.
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < Size && y < Size && inside(x + 0.5, y + 0.5);
    };
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (!in(x, y)) continue;
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            picture[static_cast<size_t>(y * Size + x)] = edge ? draw::colour::Black : fill;
        }
    }
}

// Right and bottom are exclusive. Nothing is clipped, so the block has to lie within the picture.
constexpr void Block(IconPicture& picture, int left, int top, int right, int bottom, BYTE entry)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) picture[static_cast<size_t>(y * Size + x)] = entry;
    }
}

constexpr IconPicture MakeExclamation()
{
    IconPicture picture{};
    picture.fill(Transparent);
    Shape(
        picture,
        [](double x, double y) {
            // Apex at the top centre, base along the bottom.
            if (y < 1.0 || y > 31.0) return false;
            // The triangle widens by half a pixel on each side per row. Row 10 has y = 10.5, so
            // halfWidth is 4.75 and columns 11 to 20 are inside.
            const double halfWidth = (y - 1.0) * 15.0 / 30.0;
            return x - 16.0 <= halfWidth && 16.0 - x <= halfWidth;
        },
        draw::colour::Yellow);
    // The mark goes on after Shape, which would otherwise paint over it. Rows 22 and 23 stay
    // yellow between bar and dot.
    Block(picture, 14, 10, 18, 22, draw::colour::Black);
    Block(picture, 14, 24, 18, 28, draw::colour::Black);
    return picture;
}

constexpr IconPicture MakeHand()
{
    IconPicture picture{};
    picture.fill(Transparent);
    Shape(
        picture,
        [](double x, double y) { return (x - 16) * (x - 16) + (y - 16) * (y - 16) <= 15.5 * 15.5; },
        draw::colour::Red);
    const BYTE w = draw::colour::White;
    Block(picture, 10, 15, 22, 25, w);  // palm
    Block(picture, 10, 9, 12, 15, w);   // fingers
    Block(picture, 13, 7, 15, 15, w);
    Block(picture, 16, 7, 18, 15, w);
    Block(picture, 19, 9, 21, 15, w);
    Block(picture, 22, 16, 24, 19, w);  // thumb
    Block(picture, 23, 13, 25, 17, w);
    Block(picture, 11, 25, 21, 27, w);  // wrist
    return picture;
}

// Drawn as the program is built.
constexpr IconPicture HandPicture = MakeHand();
constexpr IconPicture ExclamationPicture = MakeExclamation();

}  // namespace

const IconPicture* Picture(HICON icon)
{
    if (icon == Hand) return &HandPicture;
    if (icon == Exclamation) return &ExclamationPicture;
    return nullptr;
}

// An unknown handle draws nothing. Canvas::Set ignores positions outside the canvas, so an icon
// may overlap its edge.
void Draw(draw::Canvas& canvas, int x, int y, HICON icon)
{
    const IconPicture* picture = Picture(icon);
    if (picture == nullptr) return;
    for (int row = 0; row < Size; ++row) {
        for (int column = 0; column < Size; ++column) {
            const BYTE value = (*picture)[static_cast<size_t>(row * Size + column)];
            if (value != Transparent) canvas.Set(x + column, y + row, value);
        }
    }
}

}  // namespace system_icons

HICON LoadIcon(HINSTANCE instance, UINT id)
{
    if (instance != 0) return 0;  // the program has no icons of its own yet
    if (id == IDI_HAND) return system_icons::Hand;
    if (id == IDI_EXCLAMATION) return system_icons::Exclamation;
    return 0;
}
