// The numbers of the program's dialog templates and of the controls in them
// that the program talks to.
#pragma once

#include "platform/types.h"

namespace dialog_ids {
constexpr UINT IncorrectPassword = 110;
constexpr UINT ChangePassword = 2000;
constexpr UINT PasswordPrompt = 2001;
constexpr UINT Setup = 2003;
}  // namespace dialog_ids

namespace control_ids {
constexpr int Unnamed = 0xFFFF;  // a control the program never looks up
constexpr int PasswordLabel = 103;
constexpr int PasswordEdit = 107;
constexpr int Icon = 108;
}  // namespace control_ids

// The change-password dialog (2000).
namespace change_password_ids {
constexpr int OldLabel = 100;
constexpr int NewLabel = 101;
constexpr int RetypeLabel = 102;
constexpr int OldEdit = 104;
constexpr int NewEdit = 105;
constexpr int RetypeEdit = 106;
constexpr int Help = 109;
}  // namespace change_password_ids

// The setup dialog (2003): five numbers, each a scroll bar with a box that
// shows its value, the palette effect, and the password options.
namespace setup_ids {
constexpr int RateBox = 102;
constexpr int TypeBox = 103;
constexpr int WavesBox = 104;
constexpr int DelayBox = 1005;
constexpr int TweakBox = 1006;
constexpr int RateBar = 1007;
constexpr int TypeBar = 1008;
constexpr int DelayBar = 1009;
constexpr int WavesBar = 1010;
constexpr int TweakBar = 1011;
constexpr int Protected = 108;
constexpr int SetPassword = 109;
constexpr int Bugify = 1012;
constexpr int Striped = 1013;
constexpr int Random = 1014;
constexpr int Smooth = 1016;
constexpr int Course = 1017;
constexpr int Shifted = 1018;
}  // namespace setup_ids
