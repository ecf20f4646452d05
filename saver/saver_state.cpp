/*
 * Releases the display surface before overwriting its record, because the record holds the only
 * handles to release by.
 */
#include "saver/saver_state.h"

#include "engine/settings.h"
#include "saver/display_surface.h"

void ResetSaverState()
{
    // A failed allocation can leave a palette without a picture, so either one calls for the
    // release.
    if (DisplaySurface.picture != nullptr || DisplaySurface.palette != 0) ReleaseDisplaySurface();
    DisplaySurface = DisplaySurfaceRecord{};
    SaverSettings = SaverSettingsRecord{};
    SaverStrings = SaverStringsRecord{};
}
