// The program's dialog templates (dialog units; see platform/dialog_template.h).
#include "resources/dialogs.h"

#include <array>

#include "platform/dialog.h"

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD ModalDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr const char* DialogFace = "MS Sans Serif";

constexpr std::array<DialogItemTemplate, 6> PasswordPromptItems{{
    {"STATIC",
     "The screen saver you are using is password protected.  You must type in the screen saver "
     "password to turn off the screen saver.",
     control_ids::Unnamed, 31, 3, 140, 40, Child | SS_LEFT},
    {"STATIC", "Password:", control_ids::PasswordLabel, 31, 45, 40, 14, Child | SS_LEFT},
    {"EDIT", "", control_ids::PasswordEdit, 71, 45, 80, 14,
     Child | ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, 31, 66, 40, 14, Child | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Cancel", IDCANCEL, 111, 66, 40, 14, Child | BS_PUSHBUTTON | WS_TABSTOP},
    {"STATIC", "", control_ids::Icon, 3, 3, 32, 32, Child | SS_ICON},
}};

constexpr std::array<DialogItemTemplate, 3> IncorrectPasswordItems{{
    {"STATIC", "", control_ids::Icon, 3, 3, 0, 0, Child | SS_ICON},
    {"STATIC", "Incorrect password;\n\nCheck your screen saver password and try again.",
     control_ids::Unnamed, 40, 3, 130, 40, Child | SS_LEFT},
    {"BUTTON", "OK", IDOK, 70, 50, 40, 14, Child | BS_DEFPUSHBUTTON | WS_TABSTOP},
}};

constexpr std::array<DialogTemplate, 2> Templates{{
    {dialog_ids::PasswordPrompt, ModalDialog, 250, 175, 170, 96, "Orvane", DialogFace, 8,
     PasswordPromptItems},
    {dialog_ids::IncorrectPassword, ModalDialog, 8, 16, 174, 79, "Orvane", DialogFace, 8,
     IncorrectPasswordItems},
}};

}  // namespace

namespace resources {
std::span<const DialogTemplate> DialogTemplates() { return Templates; }
}  // namespace resources
