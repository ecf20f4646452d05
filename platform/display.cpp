/*
 * Holds the screen in memory as one byte per pixel, each an index into a palette of system
 * colours, and turns it into RGB on request. Open sets the size and must come before drawing,
 * because until then there are no pixels. Pixels and SystemPalette hand out the stored arrays
 * themselves, so whoever writes through them must then call MarkPixelsChanged or
 * MarkPaletteChanged; the version counters let a reader tell that something is new.
 */
#include "platform/display.h"

namespace display {

namespace {

struct Screen {
    int16_t width = 0;
    int16_t height = 0;
    DeviceKind kind = DeviceKind::Palette;
    std::vector<BYTE> pixels;
    std::array<Rgb, SystemPaletteSize> palette{};
    uint64_t pixelVersion = 0;
    uint64_t paletteVersion = 0;
};

Screen screen;

// The static colours: the first ten and the last ten system entries, the colours
// that black-and-grey controls and the black fill need.
constexpr std::array<Rgb, 2 * StaticColoursLow> StaticColours{{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

}  // namespace

void Open(int16_t width, int16_t height, DeviceKind kind)
{
    screen.width = width < 0 ? 0 : width;
    screen.height = height < 0 ? 0 : height;
    screen.kind = kind;
    screen.pixels.assign(static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height),
                         BlackEntry);
    screen.palette.fill(Rgb{0, 0, 0});
    for (int i = 0; i < StaticColoursLow; ++i) {
        screen.palette[i] = StaticColours[i];
        screen.palette[SystemPaletteSize - StaticColoursLow + i] = StaticColours[StaticColoursLow + i];
    }
    // The counters go on rising instead of restarting, so a reader that kept an earlier number
    // sees the reopened screen as changed.
    ++screen.pixelVersion;
    ++screen.paletteVersion;
}

int16_t Width() { return screen.width; }
int16_t Height() { return screen.height; }
DeviceKind Kind() { return screen.kind; }
std::array<Rgb, SystemPaletteSize>& SystemPalette() { return screen.palette; }
std::vector<BYTE>& Pixels() { return screen.pixels; }
uint64_t PixelVersion() { return screen.pixelVersion; }
uint64_t PaletteVersion() { return screen.paletteVersion; }
void MarkPixelsChanged() { ++screen.pixelVersion; }
void MarkPaletteChanged() { ++screen.paletteVersion; }

void ToRgb(std::vector<BYTE>& rgb)
{
    // The buffer is set to exactly three bytes a pixel, so a caller can pass the same one again.
    rgb.resize(screen.pixels.size() * 3);
    BYTE* out = rgb.data();
    for (BYTE index : screen.pixels) {
        const Rgb& colour = screen.palette[index];
        out[0] = colour.red;
        out[1] = colour.green;
        out[2] = colour.blue;
        out += 3;
    }
}

}  // namespace display
