// The program's help texts: one file, control.hlp, with the topic the
// change-password dialog's Help button asks for.
#include <array>

#include "platform/dialogs/help_viewer.h"

namespace {

constexpr DWORD PasswordContext = 9000;

constexpr const char* PasswordText =
    "The screen saver can be protected by a password. When \"Password Protected\" is ticked in "
    "the setup dialog, moving the mouse or pressing a key does not close the saver at once: it "
    "first asks for the password, and the picture stays until the right one is typed.\n"
    "\n"
    "To set a password: open Setup, tick \"Password Protected\" and choose \"Set Password...\". "
    "Type the new password in \"New Password\", type it once more in \"Retype New Password\", "
    "and choose OK. (While no password has been set there is no old one to type.)\n"
    "\n"
    "To change the password: choose \"Set Password...\", type the present password in \"Old "
    "Password\" first, then the new one in both of the other fields, and choose OK.\n"
    "\n"
    "To remove the password: choose \"Set Password...\", type the present password in \"Old "
    "Password\", leave both new-password fields empty and choose OK. Or clear \"Password "
    "Protected\" in the setup dialog: the saver then closes without asking.\n"
    "\n"
    "Letter case does not matter: \"Orange\", \"orange\" and \"ORANGE\" are the same password. "
    "A password has at most 20 characters.\n"
    "\n"
    "The password is not kept as typed: it is stored encoded in the file control.ini in the "
    "configuration folder, which only its owner can read: whenever the file is written it is "
    "left readable and writable by its owner alone.";

constexpr std::array<help::Topic, 1> ControlTopics{{
    {PasswordContext, "The screen saver password", PasswordText},
}};

constexpr std::array<help::File, 1> Files{{
    {"control.hlp", "Screen Saver Password Help", ControlTopics},
}};

}  // namespace

namespace resources {
std::span<const help::File> HelpFiles() { return Files; }
}  // namespace resources
