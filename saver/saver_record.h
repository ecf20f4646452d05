// The saver layer's state: one record made of the saver class's part and the
// display surface. saver::ResetRecord puts it back as it is when the program
// starts (the program's reset, entry/program_state.h, calls it). The code
// reaches the parts by the names saver_class.h and display_surface.h give.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "saver/display_surface.h"

namespace saver {

// saver_class.cpp
struct ClassPart {
    HWND saverWindowHandle = 0;
    POINT mouseAnchor{0, 0};
    int16_t anchorSet = 0;
    int16_t closingInProgress = 0;
};

struct Record {
    ClassPart saverClass;
    DisplaySurfaceRecord displaySurface;  // display_surface.cpp
};

extern Record record;

// Every part as at the start; what the display surface holds (the picture,
// its palette and context in the windowing layer) is released first.
void ResetRecord();

}  // namespace saver
