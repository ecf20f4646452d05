// The password layer's state: one record made of each file's part.
// password::ResetRecord puts it back as it is when the program starts (the
// program's reset, entry/program_state.h, calls it). The code reaches the
// parts by the names the files' headers give.
#pragma once

#include <cstdint>

#include "password/password_encoding.h"
#include "platform/types.h"
#include "platform/windows/user.h"

namespace password {

// change_password_dialog.cpp
struct ChangeDialogPart {
    char storedPassword[PasswordCapacity]{};
    int16_t helpStarted = 0;
};

// help_filter.cpp
struct HelpFilterPart {
    UINT helpRequestMessage = 0;
    HOOKPROC previousFilterHook = nullptr;
    HOOKPROC installedFilter = nullptr;
};

// password_prompt.cpp
struct PromptPart {
    char saverTitle[40]{};
    int16_t invalidBoxShowing = 0;
    int16_t invalidBoxEnding = 0;
};

// password_store.cpp: the protection as last read from the file.
struct StorePart {
    uint16_t knownSwitch = 0;
    char knownPassword[PasswordCapacity]{};
};

struct Record {
    ChangeDialogPart changeDialog;
    HelpFilterPart helpFilter;
    PromptPart prompt;
    StorePart store;
};

extern Record record;

// Every part as at the start; what held a password is overwritten.
void ResetRecord();

}  // namespace password
