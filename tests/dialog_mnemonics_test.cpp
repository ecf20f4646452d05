// Every mnemonic of every dialog, typed as the real display sends a key: the
// key going down, the character it types, the key going up. With Alt or
// alone (the focus on a button, where a letter alone is a mnemonic) a letter
// does the same; with Alt it never types into a field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog.h"
#include "platform/drawing/display.h"
#include "platform/driver/headless_driver.h"
#include "platform/windows/user.h"
#include "resources/dialogs.h"

namespace {

using headless::Step;

constexpr UINT MessageBoxDialog = 0;  // not a template: MessageBox's own dialog

struct Seen {
    HWND dialog = 0;
    int startId = 0;  // the control that holds the focus when the dialog opens
    std::vector<WORD> clicked;
    // At the look after the letter:
    bool open = false;
    WORD focus = 0;
    bool protectedTicked = false;
    std::string typed;  // the text of every field, joined
};
Seen seen;

WORD FocusedId()
{
    const controls::Control* record = controls::Find(GetFocus());
    return record != nullptr ? record->id : 0;
}

BOOL RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        seen.dialog = dialog;
        if (seen.startId == 0) return TRUE;
        SetFocus(GetDlgItem(dialog, seen.startId));
        return FALSE;
    }
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED) {
        seen.clicked.push_back(wParam);
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

// A key as the real display sends it, Alt going down first when it is held.
std::vector<Step> Stroke(uint64_t at, char letter, bool alt)
{
    std::vector<Step> steps;
    if (alt) steps.push_back(headless::KeyDown(at, VK_MENU, true));
    const WPARAM key = static_cast<WPARAM>(letter - 'a' + 'A');
    steps.push_back(headless::KeyDown(at, key, alt));
    for (const Step& typed : headless::Text(at, std::string(1, letter))) steps.push_back(typed);
    steps.push_back(headless::KeyUp(at + 1, key, alt));
    if (alt) steps.push_back(headless::KeyUp(at + 1, VK_MENU, false));
    return steps;
}

void Look()
{
    const HWND dialog = seen.dialog != 0 ? seen.dialog : GetActiveWindow();
    seen.open = IsWindow(dialog) != 0;
    seen.focus = FocusedId();
    seen.protectedTicked = IsDlgButtonChecked(dialog, IDC_PROTECTED) != 0;
    for (int field : {IDC_PASSWORD_FIELD, IDC_OLD_FIELD, IDC_NEW_FIELD, IDC_RETYPE_FIELD}) {
        char text[32] = "";
        GetDlgItemText(dialog, field, text, sizeof text);
        seen.typed += text;
    }
}

// Opens the dialog with the focus on `startId`, types the letter, looks, and
// ends the dialog with Esc.
void RunDialog(UINT dialogId, int startId, char letter, bool alt)
{
    headless::Open(640, 480, display::DeviceKind::Palette, 1000);
    seen = Seen{};
    seen.startId = startId;
    const uint64_t base = headless::Elapsed();
    std::vector<Step> steps = Stroke(base + 20, letter, alt);
    steps.push_back(headless::KeyDown(base + 60, VK_ESCAPE));
    steps.push_back(headless::KeyUp(base + 61, VK_ESCAPE));
    headless::Script(steps);
    headless::Snapshots({base + 40}, [](uint64_t) { Look(); });
    if (dialogId == MessageBoxDialog) {
        MessageBox(0, "The settings could not be written.", "Orvane", MB_OK | MB_ICONHAND);
    } else {
        DialogBox(1, dialogId, 0, RecordingProc);
    }
}

TEST(DialogMnemonics, DoTheSameWithAltOrAlone)
{
    struct Case {
        const char* dialog;
        UINT dialogId;
        int startId;
        char letter;
        bool alone;  // also typed alone: the start is a button
        WORD focus;
        std::vector<WORD> clicked;
        bool ticked;
    };
    const std::vector<WORD> none;
    const std::vector<WORD> cancel{IDCANCEL};
    const Case cases[] = {
        // The setup dialog: "&Password Protected" ticks, "&Set Password..." clicks.
        {"setup", IDD_SETUP, IDOK, 'p', true, IDC_PROTECTED, {IDC_PROTECTED, IDCANCEL}, true},
        {"setup", IDD_SETUP, IDOK, 's', true, IDOK, {IDC_SET_PASSWORD, IDCANCEL}, false},
        {"setup",
         IDD_SETUP,
         IDC_PROTECTED,
         'p',
         true,
         IDC_PROTECTED,
         {IDC_PROTECTED, IDCANCEL},
         true},
        {"setup", IDD_SETUP, IDOK, 'x', true, IDOK, cancel, false},
        // Change password: the labels give the focus to their fields, "&Help" clicks.
        {"change password", IDD_CHANGE_PASSWORD, IDOK, 'o', true, IDC_OLD_FIELD, cancel, false},
        {"change password", IDD_CHANGE_PASSWORD, IDOK, 'n', true, IDC_NEW_FIELD, cancel, false},
        {"change password", IDD_CHANGE_PASSWORD, IDOK, 'r', true, IDC_RETYPE_FIELD, cancel, false},
        {"change password",
         IDD_CHANGE_PASSWORD,
         IDOK,
         'h',
         true,
         IDOK,
         {IDC_HELP, IDCANCEL},
         false},
        {"change password", IDD_CHANGE_PASSWORD, IDC_OLD_FIELD, 'n', false, IDC_NEW_FIELD, cancel,
         false},
        {"change password", IDD_CHANGE_PASSWORD, IDC_NEW_FIELD, 'n', false, IDC_NEW_FIELD, cancel,
         false},
        {"change password",
         IDD_CHANGE_PASSWORD,
         IDC_RETYPE_FIELD,
         'h',
         false,
         IDC_RETYPE_FIELD,
         {IDC_HELP, IDCANCEL},
         false},
        // The prompt, the incorrect-password box and a message box have none.
        {"prompt", IDD_PASSWORD_PROMPT, IDC_PASSWORD_FIELD, 'p', false, IDC_PASSWORD_FIELD, cancel,
         false},
        {"prompt", IDD_PASSWORD_PROMPT, IDOK, 'p', true, IDOK, cancel, false},
        {"incorrect password", IDD_INVALID_PASSWORD, IDOK, 'o', true, IDOK, cancel, false},
        {"message box", MessageBoxDialog, 0, 'o', true, IDOK, none, false},
    };
    for (const Case& c : cases) {
        for (bool alt : {true, false}) {
            if (!alt && !c.alone) continue;
            const std::string what = std::string(c.dialog) + (alt ? ": Alt+" : ": ") + c.letter +
                                     " with the focus on " + std::to_string(c.startId);
            RunDialog(c.dialogId, c.startId, c.letter, alt);
            EXPECT_TRUE(seen.open) << what;
            EXPECT_EQ(seen.focus, c.focus) << what;
            EXPECT_EQ(seen.protectedTicked, c.ticked) << what;
            EXPECT_EQ(seen.typed, "") << what;
            EXPECT_EQ(seen.clicked, c.clicked) << what;
        }
    }
}

}  // namespace
