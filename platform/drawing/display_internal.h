// The display's part of the layer's record (layer_record.h): the screen, its
// palette, its surfaces and what changed. For display.cpp and the record.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/drawing/display.h"

namespace display {

struct SurfaceRecord {
    bool used = false;
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::vector<BYTE> pixels;
    uint64_t wholeVersion = 0;         // when it was made or last resized
    std::vector<uint64_t> rowVersion;  // per row, the last change drawn into it
};

struct State {
    State() = default;
    // A black screen of that size (none for a negative one) and kind, with the
    // system palette's static colours, colours written at once.
    State(int16_t screenWidth, int16_t screenHeight, DeviceKind deviceKind);

    int16_t width = 0;
    int16_t height = 0;
    DeviceKind kind = DeviceKind::Palette;
    std::vector<BYTE> pixels;
    std::array<Rgb, SystemPaletteSize> palette{};
    uint64_t pixelVersion = 0;
    uint64_t paletteVersion = 0;
    bool composeDue = false;  // a surface or the stacking changed since the last Compose
    bool composeAll = false;  // ... in more than the rows below
    int composeTop = 0;       // the screen rows drawing changed since the last Compose
    int composeBottom = 0;
    uint64_t wholeVersion = 0;         // the last change that counts as every row
    std::vector<uint64_t> rowVersion;  // per screen row, the last change drawn into it
    std::vector<SurfaceRecord> surfaces = std::vector<SurfaceRecord>(1);  // id 0 is "none"
    std::vector<SurfaceId> stacking;
    bool coloursMayWait = false;
    // Colours that wait: system entries waitingFirst onward take those of
    // waitingQuads, waitingCount of them.
    const BYTE* waitingQuads = nullptr;
    int waitingFirst = 0;
    int waitingCount = 0;
};

}  // namespace display
