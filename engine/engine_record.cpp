/*
 * The global names are references into one record, so assigning a fresh Record resets them all.
 */
#include "engine/engine_record.h"

namespace engine {

Record record;

void ResetRecord() { record = Record{}; }

}  // namespace engine

SaverSettingsRecord& SaverSettings = engine::record.settings;
SaverStringsRecord& SaverStrings = engine::record.strings;
HINSTANCE& ModuleInstance = engine::record.moduleInstance;
