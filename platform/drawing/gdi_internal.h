// The drawing objects' part of the layer's record (layer_record.h): the
// palettes and brushes, the device contexts, and what the last picture's
// table of palette indices showed. For gdi.cpp and the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/gdi.h"

namespace gdi {

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
    std::array<BYTE, 256> systemEntry{};  // where each entry shows once realised
    bool realised = false;
    size_t reservedInRow =
        0;  // the leading entries flagged just PC_RESERVED, shown side by side once realised
};

struct GdiObject {
    enum class Kind { Free, Palette, Brush } kind = Kind::Free;
    bool stock = false;
    PaletteObject palette;
    COLORREF colour = 0;
};

struct DeviceContext {
    bool used = false;
    HWND window = 0;
    HPALETTE palette = 0;
};

// What the last picture's table of palette indices showed: a picture drawn row
// by row hands the same table every time, so it is worked out once while no
// palette is realised, unrealised or deleted.
struct IndexTable {
    uint64_t mapping = 0;  // mappingVersion when worked out; 0 for none
    HPALETTE palette = 0;
    std::vector<BYTE> indices;
    std::array<BYTE, 256> shows{};
};

struct State {
    std::vector<GdiObject> objects = std::vector<GdiObject>(1);  // handle 0 is none
    std::vector<HGDIOBJ> freeObjects;
    std::vector<DeviceContext> contexts = std::vector<DeviceContext>(1);
    HPALETTE defaultPalette = 0;  // the stock objects, made at the first need
    HBRUSH blackBrush = 0;
    HPALETTE paletteOwningFreeEntries = 0;
    Counts counts{};
    IndexTable lastIndexTable;
    uint64_t mappingVersion = 1;  // moves whenever what palette indices show may have changed
};

}  // namespace gdi
