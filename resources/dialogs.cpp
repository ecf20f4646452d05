// The program's dialog templates (dialog units; see platform/dialogs/dialog_template.h).
#include "resources/dialogs.h"

#include <array>

#include "platform/dialogs/dialog.h"

namespace {

// Constant tables that describe the program's dialogs: an item array for each dialog holds its
// controls, and Templates pairs each array with a frame, caption and font. DialogTemplates hands
// the whole set out as a view, so nothing is built or copied at run time. The style constants
// gather flags that rows share. Row order matters as well as position, because keyboard movement
// and radio grouping follow it.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
// DS_SETFONT says that a template carries a point size and face, so a row in Templates using this
// style has to supply both.
constexpr DWORD ModalDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr const char* DialogFace = "MS Sans Serif";

// The array's size is written out: a row too many fails to compile, but a row too few leaves an
// empty item at the end, so change the number with the rows.
constexpr std::array<DialogItemTemplate, 6> PasswordPromptItems{{
    {"STATIC",
     "The screen saver you are using is password protected.  You must type in the screen saver "
     "password to turn off the screen saver.",
     IDC_UNNAMED, 31, 3, 140, 40, Child | SS_LEFT},
    {"STATIC", "Password:", IDC_PASSWORD_LABEL, 31, 45, 40, 14, Child | SS_LEFT},
    {"EDIT", "", IDC_PASSWORD_FIELD, 71, 45, 80, 14,
     Child | ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, 31, 66, 40, 14, Child | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Cancel", IDCANCEL, 111, 66, 40, 14, Child | BS_PUSHBUTTON | WS_TABSTOP},
    {"STATIC", "", IDC_PASSWORD_ICON, 3, 3, 32, 32, Child | SS_ICON},
}};

constexpr std::array<DialogItemTemplate, 3> IncorrectPasswordItems{{
    {"STATIC", "", IDC_PASSWORD_ICON, 3, 3, 0, 0, Child | SS_ICON},
    {"STATIC", "Incorrect password;\n\nCheck your screen saver password and try again.",
     IDC_UNNAMED, 40, 3, 130, 40, Child | SS_LEFT},
    {"BUTTON", "OK", IDOK, 70, 50, 40, 14, Child | BS_DEFPUSHBUTTON | WS_TABSTOP},
}};

constexpr DWORD PasswordField = Child | ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP;

// Each label stands directly before its field because the & letter of a static control moves focus
// to the next control that can take it: Alt+N reaches the new password field only in this order.
constexpr std::array<DialogItemTemplate, 9> ChangePasswordItems{{
    {"STATIC", "&Old Password:", IDC_OLD_LABEL, 4, 3, 80, 14, Child | SS_LEFT},
    {"EDIT", "", IDC_OLD_FIELD, 84, 3, 80, 14, PasswordField},
    {"STATIC", "&New Password:", IDC_NEW_LABEL, 4, 21, 80, 14, Child | SS_LEFT},
    {"EDIT", "", IDC_NEW_FIELD, 84, 21, 80, 14, PasswordField},
    {"STATIC", "&Retype New Password:", IDC_RETYPE_LABEL, 4, 39, 80, 14, Child | SS_LEFT},
    {"EDIT", "", IDC_RETYPE_FIELD, 84, 39, 80, 14, PasswordField},
    {"BUTTON", "OK", IDOK, 4, 59, 40, 14, Child | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Help", IDC_HELP, 64, 59, 40, 14, Child | BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Cancel", IDCANCEL, 124, 59, 40, 14, Child | BS_PUSHBUTTON | WS_TABSTOP},
}};

// The value boxes only show what the bars choose.
constexpr DWORD ValueBox = Child | ES_LEFT | WS_BORDER | WS_DISABLED;
// A bar spans 70 to 148 and its value box starts at 152 on the same y, so moving one setting means
// moving its label, bar and box together.
constexpr DWORD Bar = Child | SBS_HORZ;
constexpr DWORD RightLabel = Child | SS_RIGHT;
// A group box only draws a frame. The controls inside it are its siblings, placed relative to the
// dialog, so moving the box does not move them.
constexpr DWORD GroupBox = Child | BS_GROUPBOX;
// Choosing one of these clears the others in its group, which runs until the next WS_GROUP. Array
// order is not screen order: Random (y 91) comes before Smooth (y 53).
constexpr DWORD Effect = Child | BS_AUTORADIOBUTTON;
// Several controls share this number, so it cannot pick out one of them.
constexpr int Unnamed = IDC_UNNAMED;

// In this order: it is the tab order, and the effect buttons' group starts at
// "Palette Duration".
constexpr std::array<DialogItemTemplate, 28> SetupItems{{
    {"EDIT", "", IDC_RATE_BOX, 152, 32, 26, 12, ValueBox},
    {"EDIT", "", IDC_TYPE_BOX, 152, 48, 26, 12, ValueBox},
    {"EDIT", "", IDC_DELAY_BOX, 152, 64, 26, 12, ValueBox | ES_AUTOHSCROLL},
    {"BUTTON", "OK", IDOK, 239, 6, 46, 21, Child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", "Cancel", IDCANCEL, 239, 36, 46, 21, Child | BS_PUSHBUTTON | WS_TABSTOP},
    {"SCROLLBAR", "", IDC_RATE_BAR, 70, 32, 78, 12, Bar},
    {"SCROLLBAR", "", IDC_TYPE_BAR, 70, 48, 78, 12, Bar},
    {"SCROLLBAR", "", IDC_DELAY_BAR, 70, 64, 78, 12, Bar},
    {"STATIC", "Number of Waves", Unnamed, 6, 17, 60, 12, RightLabel},
    {"STATIC", "Animation Rate", Unnamed, 6, 33, 60, 12, RightLabel},
    {"STATIC", "Pattern Type", Unnamed, 6, 49, 60, 12, RightLabel},
    {"STATIC", "Image Duration", Unnamed, 6, 65, 60, 12, RightLabel | WS_GROUP},
    {"BUTTON", "Control Settings", Unnamed, 3, 2, 181, 96, GroupBox},
    {"BUTTON", "Password Options", Unnamed, 3, 98, 181, 34, GroupBox},
    {"BUTTON", "&Set Password...", IDC_SET_PASSWORD, 95, 111, 84, 16,
     Child | BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Password Protected", IDC_PROTECTED, 11, 112, 77, 16,
     Child | BS_AUTOCHECKBOX | WS_TABSTOP},
    {"EDIT", "", IDC_WAVES_BOX, 152, 16, 26, 12, ValueBox},
    {"SCROLLBAR", "", IDC_WAVES_BAR, 70, 16, 78, 12, Bar},
    {"EDIT", "", IDC_TWEAK_BOX, 152, 80, 26, 12, ValueBox | ES_AUTOHSCROLL},
    {"SCROLLBAR", "", IDC_TWEAK_BAR, 70, 80, 78, 12, Bar},
    {"STATIC", "Palette Duration", Unnamed, 6, 81, 60, 12, RightLabel | WS_GROUP},
    {"BUTTON", "Effects", Unnamed, 188, 2, 48, 130, GroupBox},
    {"BUTTON", "Bugify", IDC_BUGIFY, 194, 15, 40, 16, Effect},
    {"BUTTON", "Striped", IDC_STRIPED, 194, 34, 40, 16, Effect},
    {"BUTTON", "Random", IDC_RANDOM, 194, 91, 40, 16, Effect},
    {"BUTTON", "Smooth", IDC_SMOOTH, 194, 53, 40, 16, Effect},
    {"BUTTON", "Course", IDC_COURSE, 194, 72, 40, 16, Effect},
    {"BUTTON", "Shifted", IDC_SHIFTED, 194, 110, 38, 13, Child | BS_AUTOCHECKBOX | WS_TABSTOP},
}};

// Sizes are in dialog units, which scale with the font: if its average character is 6 by 13
// pixels, the 170 by 96 prompt becomes 170*6/4 = 255 by 96*13/8 = 156 pixels. Changing a face or
// point size therefore resizes the dialog and its controls.
constexpr std::array<DialogTemplate, 4> Templates{{
    {IDD_PASSWORD_PROMPT, ModalDialog, 250, 175, 170, 96, "Orvane", DialogFace, 8,
     PasswordPromptItems},
    {IDD_INVALID_PASSWORD, ModalDialog, 8, 16, 174, 79, "Orvane", DialogFace, 8,
     IncorrectPasswordItems},
    {IDD_CHANGE_PASSWORD, ModalDialog, 8, 16, 174, 79, "Change Password", DialogFace, 8,
     ChangePasswordItems},
    {IDD_SETUP, ModalDialog | WS_VISIBLE, 34, 32, 287, 134, "Orvane Setup", "Helv", 8, SetupItems},
}};

}  // namespace

namespace resources {
// The view stays valid for the program's whole run, and callers own nothing. Entries are not
// sorted by number, so a search has to compare each one.
std::span<const DialogTemplate> DialogTemplates() { return Templates; }
}  // namespace resources
