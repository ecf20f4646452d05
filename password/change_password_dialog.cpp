/*
 * Sets a new password, from the dialog's opening to the write. Opening reads the stored, encoded
 * password into StoredPassword, and whether that is empty decides which fields can be used and
 * what OK waits for. OK encodes the old entry to compare it, compares the two new entries as
 * typed, and passes the new one to StorePassword. A refusal leaves the dialog open; success and
 * Cancel both end it, then close help if the last help request worked.
 */
#include "password/change_password_dialog.h"

#include "engine/settings.h"
#include "password/help_filter.h"
#include "password/password_prompt.h"
#include "password/password_record.h"
#include "password/password_store.h"
#include "password/write_failure.h"
#include "platform/windows/user.h"
#include "platform/wipe.h"

// The dialog's part of the password layer's record.
char (&StoredPassword)[21] = password::record.changeDialog.storedPassword;
int16_t& HelpStarted = password::record.changeDialog.helpStarted;

namespace {

constexpr int PasswordLimit = 20;

// Reads a field into a buffer that is wiped when it goes.
struct TypedText {
    // Zeroed, so the text is empty if the field yields nothing. The destructor wipes it on every
    // return path, which is what lets Change leave early without cleaning up.
    char text[PasswordCapacity] = {};
    TypedText(HWND dialog, int id) { GetDlgItemText(dialog, id, text, PasswordCapacity); }
    ~TypedText() { wipe::Bytes(text, sizeof text); }
    TypedText(const TypedText&) = delete;
    TypedText& operator=(const TypedText&) = delete;
};

void EnableItem(HWND dialog, int id, BOOL enable) { EnableWindow(GetDlgItem(dialog, id), enable); }

void EnableNewFields(HWND dialog, BOOL enable)
{
    EnableItem(dialog, IDC_NEW_FIELD, enable);
    EnableItem(dialog, IDC_NEW_LABEL, enable);
    EnableItem(dialog, IDC_RETYPE_FIELD, enable);
    EnableItem(dialog, IDC_RETYPE_LABEL, enable);
}

// Sets one of two starting states. With a stored password the new fields wait until the old one
// has text; without one the old field is disabled, and OK waits for a new password.
void Open(HWND dialog)
{
    for (int field : {IDC_OLD_FIELD, IDC_NEW_FIELD, IDC_RETYPE_FIELD}) {
        PostMessage(GetDlgItem(dialog, field), EM_LIMITTEXT, PasswordLimit, 0);
    }
    ReadStoredPassword(StoredPassword);
    if (StoredPassword[0] != '\0') {
        EnableNewFields(dialog, FALSE);
        SetFocus(GetDlgItem(dialog, IDC_OLD_FIELD));
    } else {
        EnableItem(dialog, IDC_OLD_FIELD, FALSE);
        EnableItem(dialog, IDC_OLD_LABEL, FALSE);
        // Cancel becomes the default button before OK is disabled, so Enter does not point at a
        // disabled button.
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableItem(dialog, IDOK, FALSE);
        SetFocus(GetDlgItem(dialog, IDC_NEW_FIELD));
    }
}

void RequestHelp(HWND dialog)
{
    // Kept for QuitHelp, which sends HELP_QUIT only when this is not 0.
    HelpStarted = WinHelp(dialog, SaverStrings.HelpFileName, HELP_CONTEXT, PasswordHelpContext);
    if (HelpStarted == 0) {
        LoadSaverTitle();
        MessageBox(dialog, SaverStrings.HelpMemoryText, SaverTitle, MB_OK);
    }
}

void QuitHelp(HWND dialog)
{
    if (HelpStarted != 0) WinHelp(dialog, SaverStrings.HelpFileName, HELP_QUIT, 0);
}

BOOL Change(HWND dialog)
{
    TypedText old(dialog, IDC_OLD_FIELD);
    // Encoded in place because StoredPassword is encoded too. The new entry below stays as typed:
    // StorePassword encodes it, and doing so here would encode it twice.
    EncodePassword(old.text);
    TypedText fresh(dialog, IDC_NEW_FIELD);
    TypedText retyped(dialog, IDC_RETYPE_FIELD);

    if (StoredPassword[0] != '\0' && !EncodedPasswordsEqual(old.text, StoredPassword)) {
        MessageBox(dialog, SaverStrings.WrongOldPasswordText, SaverStrings.ChangePasswordCaption,
                   MB_OK | MB_ICONHAND);
        for (int field : {IDC_NEW_FIELD, IDC_RETYPE_FIELD, IDC_OLD_FIELD})
            SetDlgItemText(dialog, field, "");
        SetFocus(GetDlgItem(dialog, IDC_OLD_FIELD));
        return 0;
    }
    // Letter case is ignored, which fits the encoding: "Abc" and "aBC" pass here and, upper-cased
    // first, are stored as the same password.
    if (lstrcmpi(fresh.text, retyped.text) != 0) {
        MessageBox(dialog, SaverStrings.MismatchText, SaverStrings.ChangePasswordCaption,
                   MB_OK | MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEW_FIELD, "");
        SetDlgItemText(dialog, IDC_RETYPE_FIELD, "");
        SetFocus(GetDlgItem(dialog, IDC_NEW_FIELD));
        return 0;
    }
    // Stored before the dialog ends, so that a failed write keeps it open with
    // what the user typed.
    if (!StorePassword(fresh.text)) {
        ShowWriteFailure(dialog, "The new password could not be saved");
        return 0;
    }
    EndDialog(dialog, TRUE);
    QuitHelp(dialog);
    return TRUE;
}

void NewFieldChanged(HWND dialog)
{
    TypedText fresh(dialog, IDC_NEW_FIELD);
    const BOOL hasText = fresh.text[0] != '\0' ? TRUE : FALSE;
    // With a stored password OK is enabled even for an empty new field, since storing the empty
    // text is how the password is removed. Without one there is nothing to remove, so OK follows
    // the text: typing "a" enables it and makes it the default, and deleting it hands the default
    // back to Cancel.
    if (StoredPassword[0] != '\0') {
        EnableItem(dialog, IDOK, TRUE);
        return;
    }
    SendMessage(dialog, DM_SETDEFID, hasText ? IDOK : IDCANCEL, 0);
    EnableItem(dialog, IDOK, hasText);
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // The number is registered at run time, so it cannot be a case label. It is 0 when
    // registration failed, and without the first test a message numbered 0 would then open help.
    if (HelpRequestMessage != 0 && message == HelpRequestMessage) {
        RequestHelp(dialog);
        return 0;
    }
    switch (message) {
    case WM_INITDIALOG: Open(dialog); return 0;  // the focus is set above
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: return Change(dialog);
        case IDCANCEL:
            EndDialog(dialog, FALSE);
            QuitHelp(dialog);
            return 0;
        case IDC_OLD_FIELD: {
            // Every notification of the field, not only changes.
            TypedText old(dialog, IDC_OLD_FIELD);
            // Only tests that something was typed; whether it is the right password is checked on
            // OK.
            EnableNewFields(dialog, old.text[0] != '\0' ? TRUE : FALSE);
            return 0;
        }
        case IDC_NEW_FIELD: NewFieldChanged(dialog); return 0;
        case IDC_HELP: RequestHelp(dialog); return 0;
        default: return 0;
        }
    default: return 0;
    }
}
