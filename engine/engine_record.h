// The engine's state: the settings and the strings loaded with them, and the
// module handle. One record;
// engine::ResetRecord puts it back as it is when the program starts (the
// program's reset, entry/program_state.h, calls it). The code reaches it by
// the names settings.h gives.
#pragma once

#include "engine/settings.h"
#include "platform/types.h"

namespace engine {

struct Record {
    SaverSettingsRecord settings{};
    SaverStringsRecord strings{};
    HINSTANCE moduleInstance = 0;
};

extern Record record;

void ResetRecord();

}  // namespace engine
