/*
 * Resets by assignment, so the dialog code's references into the record stay valid.
 */
#include "setup/setup_record.h"

namespace setup {

Record record;

void ResetRecord() { record = Record{}; }

}  // namespace setup
