/*
 * Fills the dialog from the settings, keeps its controls in step while the user works, and on OK
 * reads them back and saves. Initialise comes first: it sets the ranges Scroll clamps to and
 * stores the button handles that ToggleProtection and ChangePassword use. Until OK the scroll bars
 * hold the numbers and the boxes merely mirror them. Protection differs, as ToggleProtection
 * changes SaverSettings at once.
 */
#include "setup/setup_dialog.h"

#include <iterator>

#include "engine/setting_table.h"
#include "engine/settings.h"
#include "password/change_password_dialog.h"
#include "password/write_failure.h"
#include "platform/windows/user.h"
#include "setup/setup_record.h"

namespace {

// A numeric setting (its field and range), its scroll bar and the box that
// shows it.
struct NumericControl {
    // Holds the field as a member pointer in setting.value, so one loop can read or write the
    // numbers without naming them.
    const SettingInfo& setting;
    int bar;
    int box;
};

// In the order the dialog fills and reads them.
constexpr NumericControl Numbers[] = {
    {SettingOf(&SaverSettingsRecord::Waves), IDC_WAVES_BAR, IDC_WAVES_BOX},
    {SettingOf(&SaverSettingsRecord::Rate), IDC_RATE_BAR, IDC_RATE_BOX},
    {SettingOf(&SaverSettingsRecord::Type), IDC_TYPE_BAR, IDC_TYPE_BOX},
    {SettingOf(&SaverSettingsRecord::Delay), IDC_DELAY_BAR, IDC_DELAY_BOX},
    {SettingOf(&SaverSettingsRecord::Tweak), IDC_TWEAK_BAR, IDC_TWEAK_BOX},
};

// The effect buttons in the order of their effect numbers; with none of them
// selected, OK writes the default (Random).
constexpr const SettingInfo& EffectSetting = SettingOf(&SaverSettingsRecord::Effect);
constexpr int EffectButtons[] = {IDC_BUGIFY, IDC_STRIPED, IDC_SMOOTH, IDC_COURSE, IDC_RANDOM};
// A button's index is the effect number stored, so five buttons require a maximum of 4; a new
// effect without a button stops the build.
static_assert(std::size(EffectButtons) == EffectSetting.maximum + 1u);

// The setup layer's record, by the names the code uses.
HWND& setPasswordButton = setup::record.setPasswordButton;
HWND& okButton = setup::record.okButton;

void Initialise(HWND dialog)
{
    // Loading again at each opening replaces what an earlier, cancelled dialog left in
    // SaverSettings.
    LoadSaverSettings();
    for (const NumericControl& number : Numbers) {
        const HWND bar = GetDlgItem(dialog, number.bar);
        const uint16_t value = SaverSettings.*number.setting.value;
        // The range goes before the position, because a scroll bar limits a position to its
        // current range. Redrawing waits for SetScrollPos.
        SetScrollRange(bar, SB_CTL, number.setting.minimum, number.setting.maximum, FALSE);
        SetScrollPos(bar, SB_CTL, value, TRUE);
        SetDlgItemInt(dialog, number.box, value, FALSE);
    }
    for (size_t effect = 0; effect < std::size(EffectButtons); ++effect) {
        SendDlgItemMessage(dialog, EffectButtons[effect], BM_SETCHECK,
                           SaverSettings.Effect == effect ? 1 : 0, 0);
    }
    SendDlgItemMessage(dialog, IDC_SHIFTED, BM_SETCHECK, SaverSettings.Shifted, 0);
    SendDlgItemMessage(dialog, IDC_PROTECTED, BM_SETCHECK, SaverSettings.PWProtected, 0);
    setPasswordButton = GetDlgItem(dialog, IDC_SET_PASSWORD);
    EnableWindow(setPasswordButton, SaverSettings.PWProtected != 0 ? TRUE : FALSE);
    okButton = GetDlgItem(dialog, IDOK);
}

// Reads the controls into the settings and writes them; the dialog ends only
// when they were written, so nothing the user chose is lost to a failed write.
void Accept(HWND dialog)
{
    for (const NumericControl& number : Numbers) {
        SaverSettings.*number.setting.value =
            static_cast<uint16_t>(GetScrollPos(GetDlgItem(dialog, number.bar), SB_CTL));
    }
    SaverSettings.PWProtected = static_cast<uint16_t>(IsDlgButtonChecked(dialog, IDC_PROTECTED));
    SaverSettings.Shifted = static_cast<uint16_t>(IsDlgButtonChecked(dialog, IDC_SHIFTED));
    // Set before the loop so that it stands when no button is checked.
    SaverSettings.Effect = EffectSetting.defaultValue;
    for (size_t effect = 0; effect < std::size(EffectButtons); ++effect) {
        if (IsDlgButtonChecked(dialog, EffectButtons[effect]))
            SaverSettings.Effect = static_cast<uint16_t>(effect);
    }
    // On failure the dialog stays open with its controls as they were, so OK can be tried again.
    if (!SaveSaverSettings()) {
        ShowWriteFailure(dialog, "The settings could not be saved");
        return;
    }
    // The result 1 tells the caller that settings were saved; Cancel gives 0.
    EndDialog(dialog, 1);
}

// The setting is flipped first, 0 to 1 or 1 to 0, and the check box and password button then
// follow it. This counts on PWProtected being 0 or 1.
void ToggleProtection(HWND dialog)
{
    SaverSettings.PWProtected ^= 1;
    CheckDlgButton(dialog, IDC_PROTECTED, SaverSettings.PWProtected);
    EnableWindow(setPasswordButton, SaverSettings.PWProtected != 0 ? TRUE : FALSE);
}

void ChangePassword(HWND dialog)
{
    // The instance thunk must last as long as the dialog uses it. DialogBox returns once the
    // dialog has ended, so freeing it afterwards is in time.
    FARPROC procedure =
        MakeProcInstance(reinterpret_cast<FARPROC>(DLGCHANGEPASSWORD), ModuleInstance);
    if (procedure == nullptr) return;
    DialogBox(ModuleInstance, IDD_CHANGE_PASSWORD, dialog, reinterpret_cast<DLGPROC>(procedure));
    FreeProcInstance(procedure);
    // With 1 as the last argument the message takes a control handle. It moves the default-button
    // look along with the focus, which SetFocus alone would not do.
    SendMessage(dialog, WM_NEXTDLGCTL, okButton, 1);
}

// lParam packs two values: the bar's handle in the high word and, for a thumb release, the
// position in the low word. The new position is clamped before it is stored: at maximum 10, a page
// down gives 11 and then 10 again.
void Scroll(HWND dialog, WPARAM code, LPARAM lParam)
{
    const HWND bar = HIWORD(static_cast<DWORD>(lParam));
    int position = GetScrollPos(bar, SB_CTL);
    int minimum = 0, maximum = 0;
    GetScrollRange(bar, SB_CTL, &minimum, &maximum);
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP: --position; break;  // a page is one step, like a line
    case SB_LINEDOWN:
    case SB_PAGEDOWN: ++position; break;
    case SB_THUMBPOSITION:
        // The cast to a signed 16-bit value keeps a negative position negative.
        position = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
        break;
    case SB_TOP: position = minimum; break;
    case SB_BOTTOM: position = maximum; break;
    default: break;  // SB_THUMBTRACK, SB_ENDSCROLL: the position stays
    }
    if (static_cast<int16_t>(position) < static_cast<int16_t>(minimum)) position = minimum;
    if (static_cast<int16_t>(position) > static_cast<int16_t>(maximum)) position = maximum;
    SetScrollPos(bar, SB_CTL, position, TRUE);
    // Refreshing the five boxes from their bars avoids finding out which bar moved, and shows the
    // positions the bars really took.
    for (const NumericControl& number : Numbers) {
        SetDlgItemInt(dialog, number.box,
                      static_cast<UINT>(GetScrollPos(GetDlgItem(dialog, number.bar), SB_CTL)),
                      FALSE);
    }
}

}  // namespace

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: Initialise(dialog); return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: Accept(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDC_PROTECTED: ToggleProtection(dialog); return FALSE;
        case IDC_SET_PASSWORD: ChangePassword(dialog); return FALSE;
        default: return FALSE;
        }
    case WM_HSCROLL: Scroll(dialog, wParam, lParam); return FALSE;
    default: return FALSE;
    }
}
