/*
 * Holds the saver layer's record and resets it in place, so references into it stay valid.
 */
#include "saver/saver_record.h"

namespace saver {

Record record;

void ResetRecord()
{
    const DisplaySurfaceRecord& surface = record.displaySurface;
    // A failed allocation can leave a palette without a picture, hence both tests.
    if (surface.picture != nullptr || surface.palette != 0) ReleaseDisplaySurface();
    record = Record{};
}

}  // namespace saver
