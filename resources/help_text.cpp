// The program's help texts: one file, control.hlp, with the topic the
// change-password dialog's Help button asks for.
#include <array>

#include "platform/dialogs/help_viewer.h"

namespace {

// The topic table below pairs this number with the text, so a caller that asks for the topic by
// number has to pass the same value.
constexpr DWORD PasswordContext = 9000;

// The compiler joins the adjacent literals into one string, so the line breaks of the source do
// not reach the reader. Each piece carries its own space at a join ("ticked in " and "the setup
// dialog"), and a paragraph ends with \n followed by a lone \n, which makes an empty line. The
// text quotes dialog labels, the limit of 20 characters and the file name control.ini; a change to
// one of these in the program needs the same change here.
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
    "A password is made of letters, digits, punctuation, accented Latin letters and signs "
    "such as the euro sign. A character outside that set (Cyrillic or Greek letters, for "
    "example) is refused with a beep as it is typed: what the field shows is the password.\n"
    "\n"
    "The password is not kept as typed: it is stored encoded in the file control.ini in the "
    "configuration folder, which only its owner can read: whenever the file is written it is "
    "left readable and writable by its owner alone.\n"
    "\n"
    "The stored form is weak: some different passwords unlock each other, and the stored "
    "value can be turned back into a working password. It is kept because files and other "
    "programs rely on it; the file's owner-only access is what protects it. The password keeps "
    "out people at the keyboard, not programs of your own, which can still end the saver; for "
    "a lock that survives a crash, use the desktop's own screen locker.\n"
    "\n"
    "On a Wayland desktop the password is a curtain, not a lock. There the desktop itself, not "
    "the screen saver, decides which program gets the keyboard and the mouse, and its own "
    "shortcuts and windows still work while the picture shows. The password prompt works as "
    "always, but to lock the screen use the desktop's own screen lock.";

// The size is written out: a second topic needs 2 here, since a surplus initialiser does not
// compile, while a size set too high leaves an empty topic at the end.
constexpr std::array<help::Topic, 1> ControlTopics{{
    {PasswordContext, "The screen saver password", PasswordText},
}};

// The file name also stands in the string table as string 1009, so a new name has to be entered in
// both places.
constexpr std::array<help::File, 1> Files{{
    {"control.hlp", "Screen Saver Password Help", ControlTopics},
}};

}  // namespace

namespace resources {
// The span points at a constant with static storage: it stays valid for the whole run, and the
// caller has nothing to free.
std::span<const help::File> HelpFiles() { return Files; }
}  // namespace resources
