// The numbers of the program's dialog templates and of the controls in them
// that the program talks to.
#pragma once

#include "platform/types.h"

namespace dialog_ids {
constexpr UINT IncorrectPassword = 110;
constexpr UINT PasswordPrompt = 2001;
}  // namespace dialog_ids

namespace control_ids {
constexpr int Unnamed = 0xFFFF;  // a control the program never looks up
constexpr int PasswordLabel = 103;
constexpr int PasswordEdit = 107;
constexpr int Icon = 108;
}  // namespace control_ids
