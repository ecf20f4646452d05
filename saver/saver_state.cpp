#include "saver/saver_state.h"

#include "engine/cycle_palette.h"
#include "engine/image_profiles.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/wave_tables.h"
#include "saver/display_surface.h"
#include "saver/saver_window_proc.h"

void ResetSaverState()
{
    if (DisplaySurface.allocated || DisplaySurface.palette != nullptr) ReleaseDisplaySurface();
    DisplaySurface = DisplaySurfaceRecord{};
    ImageState = ImageStateRecord{};
    SaverSettings = SaverSettingsRecord{};
    SaverStrings = SaverStringsRecord{};
    WaveTable.fill(0);
    SetRandState(1);
    ResetCyclePaletteModule();
    TimerToken = 0;
}
