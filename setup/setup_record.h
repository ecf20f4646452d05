// The setup layer's state: the setup dialog's controls that it enables and
// gives the default look as the protection switch changes. One record;
// setup::ResetRecord puts it back as it is when the program starts (the
// program's reset, entry/program_state.h, calls it).
#pragma once

#include "platform/types.h"

namespace setup {

struct Record {
    HWND setPasswordButton = 0;
    HWND okButton = 0;
};

extern Record record;

void ResetRecord();

}  // namespace setup
