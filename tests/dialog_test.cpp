// Dialogs: the templates, and whole modal runs on the headless layer with
// scripted input over an owner window whose timer keeps running.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog.h"
#include "platform/drawing/display.h"
#include "platform/drawing/draw.h"
#include "platform/driver/headless_driver.h"
#include "platform/windows/timers.h"
#include "resources/dialogs.h"

namespace {

using headless::KeyDown;
using headless::KeyUp;
constexpr WPARAM VK_F4 = 0x73;

// ---- Templates ------------------------------------------------------------------------

TEST(DialogTemplates, PasswordPromptIsAsTheProgramNeedsIt)
{
    const DialogTemplate* prompt = FindDialogTemplate(IDD_PASSWORD_PROMPT);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->x, 250);
    EXPECT_EQ(prompt->y, 175);
    EXPECT_EQ(prompt->cx, 170);
    EXPECT_EQ(prompt->cy, 96);
    // Masking first means that these three bits must be set, while other bits of the style are
    // left unchecked.
    EXPECT_EQ(prompt->style & (WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    EXPECT_STREQ(prompt->fontName, "MS Sans Serif");
    EXPECT_EQ(prompt->pointSize, 8);
    struct Item {
        const char* className;
        int id;
        int x, y, cx, cy;
        DWORD style;  // bits that must be set
    };
    // Rows are compared by index, so the order is part of the check. It is also the order in which
    // the controls are created and in which Tab visits them.
    const Item expected[] = {
        {"STATIC", 0xFFFF, 31, 3, 140, 40, SS_LEFT},
        {"STATIC", 103, 31, 45, 40, 14, SS_LEFT},
        {"EDIT", 107, 71, 45, 80, 14, ES_PASSWORD | WS_BORDER | WS_TABSTOP},
        {"BUTTON", IDOK, 31, 66, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"BUTTON", IDCANCEL, 111, 66, 40, 14, WS_TABSTOP},
        {"STATIC", 108, 3, 3, 32, 32, SS_ICON},
    };
    ASSERT_EQ(prompt->items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DialogItemTemplate& item = prompt->items[i];
        const Item& want = expected[i];
        EXPECT_STREQ(item.className, want.className) << i;
        EXPECT_EQ(item.id, want.id) << i;
        EXPECT_EQ(item.x, want.x) << i;
        EXPECT_EQ(item.y, want.y) << i;
        EXPECT_EQ(item.cx, want.cx) << i;
        EXPECT_EQ(item.cy, want.cy) << i;
        EXPECT_EQ(item.style & want.style, want.style) << i;
        // The low word of a style means something different in each window class, so the scrolling
        // bit is looked at on row 2 alone, the EDIT.
        EXPECT_EQ(item.style & ES_AUTOHSCROLL & (i == 2 ? ~0u : 0u), 0u)
            << "the field never scrolls";
    }
    EXPECT_STREQ(prompt->items[0].text,
                 "The screen saver you are using is password protected.  You must type in the "
                 "screen saver password to turn off the screen saver.");
    EXPECT_STREQ(prompt->items[1].text, "Password:");
    EXPECT_STREQ(prompt->items[3].text, "OK");
    EXPECT_STREQ(prompt->items[4].text, "Cancel");
    EXPECT_EQ(prompt->items[4].style & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST(DialogTemplates, IncorrectPasswordAndMissingNumbers)
{
    const DialogTemplate* box = FindDialogTemplate(IDD_INVALID_PASSWORD);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, 8);
    EXPECT_EQ(box->y, 16);
    EXPECT_EQ(box->cx, 174);
    EXPECT_EQ(box->cy, 79);
    ASSERT_EQ(box->items.size(), 3u);
    EXPECT_EQ(box->items[0].id, 108);
    // A width of 0 is intended: the control grows to the icon's size when it is given one, as the
    // placement test further down shows.
    EXPECT_EQ(box->items[0].cx, 0);
    EXPECT_EQ(box->items[0].style & SS_TYPEMASK, SS_ICON);
    EXPECT_STREQ(box->items[1].text,
                 "Incorrect password;\n\nCheck your screen saver password and try again.");
    EXPECT_EQ(box->items[2].id, IDOK);
    EXPECT_EQ(box->items[2].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // Numbers without a template give null, and DialogBox reports that as -1.
    EXPECT_EQ(FindDialogTemplate(2002), nullptr);
    EXPECT_EQ(FindDialogTemplate(0), nullptr);
}

// One expected control. Unlike the prompt's rows above, the class bits must match exactly, so a
// surplus style bit fails too. The high word, with tab stops, groups and borders, is checked
// separately through IdsWith.
struct ItemRow {
    const char* className;
    int id;
    int x, y, cx, cy;
    DWORD classStyle;  // the low word (the class's own bits) exactly
    const char* text;
};

// Compares a template with its rows, index by index. The size check is fatal so that the loop
// cannot read past the shorter list, but it ends this helper alone: the calling test goes on with
// its other checks.
void ExpectItems(const DialogTemplate& layout, std::span<const ItemRow> rows)
{
    ASSERT_EQ(layout.items.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const DialogItemTemplate& item = layout.items[i];
        const ItemRow& want = rows[i];
        EXPECT_STREQ(item.className, want.className) << i;
        EXPECT_EQ(item.id, want.id) << i;
        EXPECT_EQ(item.x, want.x) << i;
        EXPECT_EQ(item.y, want.y) << i;
        EXPECT_EQ(item.cx, want.cx) << i;
        EXPECT_EQ(item.cy, want.cy) << i;
        EXPECT_EQ(item.style & 0xFFFF, want.classStyle) << i;
        EXPECT_STREQ(item.text, want.text) << i;
        EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << i;
    }
}

// Collects the ids in template order, so comparing the result with a list checks the order of the
// tab stops as well as which controls have the bit. Unnamed controls appear as 0xFFFF.
std::vector<int> IdsWith(const DialogTemplate& layout, DWORD bit)
{
    std::vector<int> ids;
    for (const DialogItemTemplate& item : layout.items) {
        if ((item.style & bit) != 0) ids.push_back(item.id);
    }
    return ids;
}

TEST(DialogTemplates, ChangePassword)
{
    const DialogTemplate* layout = FindDialogTemplate(IDD_CHANGE_PASSWORD);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->x, 8);
    EXPECT_EQ(layout->y, 16);
    EXPECT_EQ(layout->cx, 174);
    EXPECT_EQ(layout->cy, 79);
    EXPECT_STREQ(layout->caption, "Change Password");
    EXPECT_EQ(layout->pointSize, 8);
    EXPECT_EQ(layout->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    // Compared exactly, so the password style has to be the only class bit on these fields.
    const DWORD field = ES_PASSWORD;
    const ItemRow rows[] = {
        {"STATIC", 100, 4, 3, 80, 14, SS_LEFT, "&Old Password:"},
        {"EDIT", 104, 84, 3, 80, 14, field, ""},
        {"STATIC", 101, 4, 21, 80, 14, SS_LEFT, "&New Password:"},
        {"EDIT", 105, 84, 21, 80, 14, field, ""},
        {"STATIC", 102, 4, 39, 80, 14, SS_LEFT, "&Retype New Password:"},
        {"EDIT", 106, 84, 39, 80, 14, field, ""},
        {"BUTTON", IDOK, 4, 59, 40, 14, BS_DEFPUSHBUTTON, "OK"},
        {"BUTTON", 109, 64, 59, 40, 14, BS_PUSHBUTTON, "&Help"},
        {"BUTTON", IDCANCEL, 124, 59, 40, 14, BS_PUSHBUTTON, "Cancel"},
    };
    ExpectItems(*layout, rows);
    // This is the order Tab follows. The labels are missing from it: their mnemonics pass the
    // focus to the field that comes next in the template.
    EXPECT_EQ(IdsWith(*layout, WS_TABSTOP), (std::vector<int>{104, 105, 106, IDOK, 109, IDCANCEL}));
    EXPECT_EQ(IdsWith(*layout, WS_BORDER), (std::vector<int>{104, 105, 106}));
    EXPECT_TRUE(IdsWith(*layout, ES_AUTOHSCROLL).empty()) << "the fields never scroll";
}

TEST(DialogTemplates, SetupOrderTabStopsAndGroups)
{
    const DialogTemplate* layout = FindDialogTemplate(IDD_SETUP);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->x, 34);
    EXPECT_EQ(layout->y, 32);
    EXPECT_EQ(layout->cx, 287);
    EXPECT_EQ(layout->cy, 134);
    EXPECT_STREQ(layout->caption, "Orvane Setup");
    EXPECT_STREQ(layout->fontName, "Helv");
    EXPECT_EQ(layout->pointSize, 8);
    EXPECT_EQ(layout->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
    const DWORD box = ES_LEFT;  // the border and the disabling are checked below
    // Do not sort these rows. A group runs from one WS_GROUP control to the next, so a row's place
    // decides which group it is in, and the checks below count by index.
    const ItemRow rows[] = {
        {"EDIT", 102, 152, 32, 26, 12, box, ""},
        {"EDIT", 103, 152, 48, 26, 12, box, ""},
        {"EDIT", 1005, 152, 64, 26, 12, ES_AUTOHSCROLL, ""},
        {"BUTTON", IDOK, 239, 6, 46, 21, BS_DEFPUSHBUTTON, "OK"},
        {"BUTTON", IDCANCEL, 239, 36, 46, 21, BS_PUSHBUTTON, "Cancel"},
        {"SCROLLBAR", 1007, 70, 32, 78, 12, SBS_HORZ, ""},
        {"SCROLLBAR", 1008, 70, 48, 78, 12, SBS_HORZ, ""},
        {"SCROLLBAR", 1009, 70, 64, 78, 12, SBS_HORZ, ""},
        {"STATIC", 0xFFFF, 6, 17, 60, 12, SS_RIGHT, "Number of Waves"},
        {"STATIC", 0xFFFF, 6, 33, 60, 12, SS_RIGHT, "Animation Rate"},
        {"STATIC", 0xFFFF, 6, 49, 60, 12, SS_RIGHT, "Pattern Type"},
        {"STATIC", 0xFFFF, 6, 65, 60, 12, SS_RIGHT, "Image Duration"},
        {"BUTTON", 0xFFFF, 3, 2, 181, 96, BS_GROUPBOX, "Control Settings"},
        {"BUTTON", 0xFFFF, 3, 98, 181, 34, BS_GROUPBOX, "Password Options"},
        {"BUTTON", 109, 95, 111, 84, 16, BS_PUSHBUTTON, "&Set Password..."},
        {"BUTTON", 108, 11, 112, 77, 16, BS_AUTOCHECKBOX, "&Password Protected"},
        {"EDIT", 104, 152, 16, 26, 12, box, ""},
        {"SCROLLBAR", 1010, 70, 16, 78, 12, SBS_HORZ, ""},
        {"EDIT", 1006, 152, 80, 26, 12, ES_AUTOHSCROLL, ""},
        {"SCROLLBAR", 1011, 70, 80, 78, 12, SBS_HORZ, ""},
        {"STATIC", 0xFFFF, 6, 81, 60, 12, SS_RIGHT, "Palette Duration"},
        {"BUTTON", 0xFFFF, 188, 2, 48, 130, BS_GROUPBOX, "Effects"},
        {"BUTTON", 1012, 194, 15, 40, 16, BS_AUTORADIOBUTTON, "Bugify"},
        {"BUTTON", 1013, 194, 34, 40, 16, BS_AUTORADIOBUTTON, "Striped"},
        {"BUTTON", 1014, 194, 91, 40, 16, BS_AUTORADIOBUTTON, "Random"},
        {"BUTTON", 1016, 194, 53, 40, 16, BS_AUTORADIOBUTTON, "Smooth"},
        {"BUTTON", 1017, 194, 72, 40, 16, BS_AUTORADIOBUTTON, "Course"},
        {"BUTTON", 1018, 194, 110, 38, 13, BS_AUTOCHECKBOX, "Shifted"},
    };
    ExpectItems(*layout, rows);
    // The five radio buttons have no tab stop bit; of the controls in the Effects box only
    // Shifted, 1018, does.
    EXPECT_EQ(IdsWith(*layout, WS_TABSTOP), (std::vector<int>{IDOK, IDCANCEL, 109, 108, 1018}));
    // The groups start at OK, "Image Duration" and "Palette Duration".
    std::vector<size_t> groups;
    // Indexes are collected instead of ids because two of the group starts are labels, which share
    // the id 0xFFFF and could not be told apart.
    for (size_t i = 0; i < layout->items.size(); ++i) {
        if ((layout->items[i].style & WS_GROUP) != 0) groups.push_back(i);
    }
    EXPECT_EQ(groups, (std::vector<size_t>{3, 11, 20}));
    // Every value box is disabled and bordered.
    for (const DialogItemTemplate& item : layout->items) {
        if (std::string(item.className) != "EDIT") continue;
        EXPECT_EQ(item.style & (WS_DISABLED | WS_BORDER), WS_DISABLED | WS_BORDER) << item.id;
    }
}

TEST(DialogUnits, ConvertWithSixByThirteenBaseUnits)
{
    struct Case {
        int units, x, y;
    };
    // Across, a unit is 6/4 of a pixel, and down it is 13/8, with fractions dropped. 170 units
    // give 255 across, and down 276.25 becomes 276; 14 units give 21 across, and down 22.75
    // becomes 22.
    for (const Case& c : {Case{0, 0, 0}, Case{4, 6, 6}, Case{8, 12, 13}, Case{170, 255, 276},
                          Case{96, 144, 156}, Case{14, 21, 22}}) {
        EXPECT_EQ(dialog_units::ToPixelsX(c.units), c.x) << c.units;
        EXPECT_EQ(dialog_units::ToPixelsY(c.units), c.y) << c.units;
    }
    // The four edges are converted one by one: 31 gives 46.5, so 46, and 71 gives 106.5, so 106;
    // 66 gives 107.25, so 107, and 80 gives 130. A width converted by itself can differ from such
    // a difference by a pixel.
    RECT rect = draw::Rect(31, 66, 71, 80);
    MapDialogRect(0, &rect);
    EXPECT_EQ(rect.left, 46);
    EXPECT_EQ(rect.top, 107);
    EXPECT_EQ(rect.right, 106);
    EXPECT_EQ(rect.bottom, 130);
}

// ---- Modal runs ------------------------------------------------------------------------

struct Command {
    // The id comes from wParam. The notification code is the high word of lParam and the control's
    // handle the low word.
    WORD id;
    WORD code;
    HWND control;
    WORD focusId;  // the id of the control that had the focus
};

// Gives 0 when nothing has the focus or when the window that has it is not one of the controls.
WORD FocusedId()
{
    const controls::Control* control = controls::Find(GetFocus());
    return control != nullptr ? control->id : 0;
}

// What the dialog procedure saw, and what a test wants it to do.
struct Log {
    std::vector<Command> commands;
    std::vector<UINT> messages;
    std::string textAtOk;
    // Starts as true, so a false value after a run proves that the procedure was called with a
    // command and found the owner disabled.
    bool ownerEnabledDuringRun = true;
    HWND dialog = 0;
    // When empty, the procedure answers TRUE, which puts the focus on the first tab stop. FALSE
    // keeps the focus the function has set itself.
    std::function<BOOL(HWND)> onInit;  // WM_INITDIALOG's answer
    int ownerTimers = 0;
    std::vector<std::pair<int, UINT>> filtered;  // (code, message) the filter saw
    int swallowEscapes = 0;
};
// Global because the window procedures and the hook are plain functions that have no other way to
// reach a test's data. Assigning a new Log between runs clears the records and also removes
// onInit.
Log log;
HWND owner = 0;

// The procedure most of the modal tests share: it records what arrives, lets onInit answer
// WM_INITDIALOG, and ends the dialog on OK or Cancel with that id as the result.
BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    log.messages.push_back(message);
    if (message == WM_INITDIALOG) {
        log.dialog = dialog;
        return log.onInit ? log.onInit(dialog) : TRUE;
    }
    if (message == WM_COMMAND) {
        // Recorded before EndDialog is called, so the focus noted is the one the user had when the
        // command came.
        log.commands.push_back(Command{wParam, HIWORD(static_cast<DWORD>(lParam)),
                                       LOWORD(static_cast<DWORD>(lParam)), FocusedId()});
        log.ownerEnabledDuringRun = IsWindowEnabled(owner) != 0;
        if (wParam == IDOK) {
            // Filled with a word that no test types, so a buffer that was never written is not
            // mistaken for a typed or an empty password.
            char buffer[64] = "unchanged";
            GetDlgItemText(dialog, IDC_PASSWORD_FIELD, buffer, sizeof buffer);
            log.textAtOk = buffer;
        }
        // The field's EN_CHANGE arrives as WM_COMMAND too, but with the field's id, so typing does
        // not end the dialog.
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) ++log.ownerTimers;
    return DefWindowProc(window, message, wParam, lParam);
}

// The message filter hook. Returning 1 takes the message away from the dialog; anything else is
// recorded and passed on through DefHookProc. The message is reached through ParamAddress, as
// lParam does not hold a plain pointer.
LRESULT Filter(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = static_cast<const MSG*>(ParamAddress(lParam));
    if (msg == nullptr) return 0;
    log.filtered.emplace_back(code, msg->message);
    // Counts down, so with a value of 1 the first Esc is swallowed and a second one would get
    // through.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && log.swallowEscapes > 0) {
        --log.swallowEscapes;
        return 1;
    }
    return DefHookProc(code, wParam, lParam, nullptr);
}

// Gives each test a fresh headless screen of 640 by 480, an empty log and an active owner window
// covering the screen. The owner's timer runs throughout, which lets tests see that a modal loop
// still serves other windows.
class DialogRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::Open(640, 480, display::DeviceKind::Palette, 5000);
        log = Log{};
        WNDCLASS c{};
        c.lpfnWndProc = OwnerProc;
        c.lpszClassName = "SaverLike";
        ASSERT_TRUE(RegisterClass(&c));
        owner = CreateWindowEx(0, "SaverLike", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 1,
                               nullptr);
        ASSERT_NE(owner, 0);
        // Made active first, so that a test can check that the activation returns to the owner
        // once the dialog has gone.
        SetActiveWindow(owner);
        SetTimer(owner, 1, 100, nullptr);
    }

    // The input has to be scripted beforehand, because DialogBox returns only when the dialog has
    // ended. Step times are on the clock of headless::Elapsed, which keeps running between the
    // runs of one test.
    static int RunPrompt(std::vector<headless::Step> steps)
    {
        headless::Script(std::move(steps));
        return DialogBox(1, IDD_PASSWORD_PROMPT, owner, TestDialogProc);
    }
    // The ids of clicks alone, in order. Without the test of the code, each typed character would
    // add the field's id through EN_CHANGE.
    static std::vector<WORD> Ids()
    {
        std::vector<WORD> ids;
        for (const Command& c : log.commands) {
            if (c.code == BN_CLICKED) ids.push_back(c.id);
        }
        return ids;
    }
};

std::vector<headless::Step> Typed(uint64_t at, const std::string& text)
{
    return headless::Text(at, text);
}
// Joins two scripts in the order given and does not sort them by time. Steps with equal times
// depend on this order, such as Shift going down before Tab.
std::vector<headless::Step> operator+(std::vector<headless::Step> a, std::vector<headless::Step> b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Presses and releases a key at one moment. No typed character comes with it, unlike Typed, so a
// letter sent this way can act as a mnemonic but puts nothing into a field.
std::vector<headless::Step> Key(uint64_t at, WPARAM key, bool alt = false)
{
    return {KeyDown(at, key, alt), KeyUp(at, key, alt)};
}

TEST_F(DialogRun, TypedPasswordIsReadAtEnter)
{
    EXPECT_EQ(RunPrompt(Typed(10, "s3cret") + Key(20, VK_RETURN)), IDOK);
    EXPECT_EQ(Ids(), std::vector<WORD>{IDOK});
    EXPECT_EQ(log.textAtOk, "s3cret");
    EXPECT_EQ(log.messages.front(), WM_INITDIALOG);
    // Each character typed told the dialog with EN_CHANGE from the field.
    int changes = 0;
    // "s3cret" has six characters, so six notifications are expected; the Enter that follows must
    // not add one.
    for (const Command& c : log.commands) {
        if (c.code != EN_CHANGE) continue;
        ++changes;
        EXPECT_EQ(c.id, IDC_PASSWORD_FIELD);
        EXPECT_EQ(c.focusId, IDC_PASSWORD_FIELD);
        EXPECT_NE(c.control, 0);
    }
    EXPECT_EQ(changes, 6);
    EXPECT_FALSE(IsWindow(log.dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(log.ownerEnabledDuringRun);
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogRun, BackspaceAndEscape)
{
    EXPECT_EQ(RunPrompt(Typed(10, "abc\bd") + Key(20, VK_ESCAPE)), IDCANCEL);
    EXPECT_EQ(Ids(), std::vector<WORD>{IDCANCEL});
    // Without a new log, the commands of the first run would still be there for the second.
    log = Log{};
    // Three backspaces empty the field, the fourth finds nothing to delete and must do no harm,
    // and then "d" is typed.
    EXPECT_EQ(RunPrompt(Typed(10, "abc\b\b\b\bd") + Key(20, VK_RETURN)), IDOK);
    EXPECT_EQ(log.textAtOk, "d");
}

TEST_F(DialogRun, TabOrderDecidesWhereEnterGoes)
{
    // The focus starts in the field; Enter there is the default button, Enter
    // on a push button is that button.
    struct Case {
        std::vector<std::pair<WPARAM, bool>> keys;  // key, with Shift
        WORD command;
        WORD focus;
    };
    // Tab goes from the field to OK, to Cancel and round to the field again; Shift+Tab goes from
    // the field straight back to Cancel. In the field Enter means OK, which is why the first and
    // fourth rows give IDOK with the focus on the field.
    const Case cases[] = {
        {{}, IDOK, IDC_PASSWORD_FIELD},
        {{{VK_TAB, false}}, IDOK, IDOK},
        {{{VK_TAB, false}, {VK_TAB, false}}, IDCANCEL, IDCANCEL},
        {{{VK_TAB, false}, {VK_TAB, false}, {VK_TAB, false}}, IDOK, IDC_PASSWORD_FIELD},
        {{{VK_TAB, true}}, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        log = Log{};
        std::vector<headless::Step> steps;
        // Each case begins ten ticks after the present time, because the clock is not set back
        // between cases.
        uint64_t at = headless::Elapsed() + 10;
        for (auto [key, shift] : c.keys) {
            if (shift) steps.push_back(KeyDown(at, VK_SHIFT));
            steps = steps + Key(at, key);
            if (shift) steps.push_back(KeyUp(at, VK_SHIFT));
            at += 10;
        }
        steps = steps + Key(at, VK_RETURN);
        EXPECT_EQ(RunPrompt(steps), c.command) << c.keys.size();
        ASSERT_FALSE(log.commands.empty());
        EXPECT_EQ(log.commands.back().focusId, c.focus) << c.keys.size();
    }
}

TEST_F(DialogRun, DisabledControlsAreSkippedAndIgnored)
{
    // Of the two Enters, the first must have no effect at all: one command in the list, Cancel,
    // shows that it neither clicked OK nor fell through to another button.
    log.onInit = [](HWND dialog) {
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        return TRUE;
    };
    // Enter would be OK, which is disabled: nothing. Tab skips OK to Cancel.
    EXPECT_EQ(RunPrompt(Key(10, VK_RETURN) + Key(20, VK_TAB) + Key(30, VK_RETURN)), IDCANCEL);
    EXPECT_EQ(Ids(), std::vector<WORD>{IDCANCEL});
}

TEST_F(DialogRun, LimitAndWidthCapTheField)
{
    log.onInit = [](HWND dialog) {
        SendDlgItemMessage(dialog, IDC_PASSWORD_FIELD, EM_LIMITTEXT, 4, 0);
        return TRUE;
    };
    const int beepsBefore = headless::BeepCount();
    // Eight characters against a limit of four: "abcd" stays and the other four are refused, one
    // beep for each.
    EXPECT_EQ(RunPrompt(Typed(10, "abcdefgh") + Key(20, VK_RETURN)), IDOK);
    EXPECT_EQ(log.textAtOk, "abcd");
    EXPECT_EQ(headless::BeepCount() - beepsBefore, 4) << "each refused character beeps";

    // With no limit the field still takes only as many stars as fit.
    log = Log{};
    // The new log has dropped onInit, so no limit is set in this run and the width of the field
    // decides.
    const std::string many(100, 'm');
    const int beepsThen = headless::BeepCount();
    EXPECT_EQ(
        RunPrompt(Typed(headless::Elapsed() + 10, many) + Key(headless::Elapsed() + 20, VK_RETURN)),
        IDOK);
    EXPECT_GT(log.textAtOk.size(), 5u);
    EXPECT_LT(log.textAtOk.size(), many.size());
    EXPECT_EQ(log.textAtOk, many.substr(0, log.textAtOk.size()));
    // Every character is either kept or answered with a beep, so the two counts must add up to
    // 100. How many fit depends on the font and is deliberately not fixed here.
    EXPECT_EQ(static_cast<size_t>(headless::BeepCount() - beepsThen),
              many.size() - log.textAtOk.size());
}

TEST_F(DialogRun, FieldOnScreenShowsInkButNotTheText)
{
    // Look at the screen while the dialog waits, after typing.
    bool looked = false;
    int ink = 0;
    std::string shown;
    // The look is due at 50, after the typing at 10 and before the Esc at 100, so the dialog is
    // still open. Compose brings the screen's pixels up to date before they are read.
    headless::Snapshots({headless::Elapsed() + 50}, [&](uint64_t) {
        looked = true;
        const HWND edit = GetDlgItem(log.dialog, IDC_PASSWORD_FIELD);
        RECT rect{};
        GetWindowRect(edit, &rect);
        display::Compose();
        const auto& pixels = display::Pixels();
        // Rows of the screen are 640 pixels long. Leaving out two pixels on each side keeps the
        // field's border from being counted as ink.
        for (int y = rect.top + 2; y < rect.bottom - 2; ++y) {
            for (int x = rect.left + 2; x < rect.right - 2; ++x) {
                if (pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] ==
                    draw::colour::Black)
                    ++ink;
            }
        }
        shown = controls::Shown(*controls::Find(edit));
    });
    EXPECT_EQ(RunPrompt(Typed(10, "pw") + Key(100, VK_ESCAPE)), IDCANCEL);
    ASSERT_TRUE(looked);
    EXPECT_GT(ink, 4);
    EXPECT_EQ(shown, "**");
}

TEST_F(DialogRun, GreyedCloseIsIgnoredUntilTheMenuIsReverted)
{
    struct Case {
        bool grey;
        bool revert;
        int result;  // IDCANCEL from Alt+F4, else 99 from the look afterwards
    };
    // Close works as it is, does nothing when greyed, and works again after the menu is reverted
    // in the same initialisation.
    const Case cases[] = {{false, false, IDCANCEL}, {true, false, 99}, {true, true, IDCANCEL}};
    for (const Case& c : cases) {
        log = Log{};
        static const Case* current;
        current = &c;
        log.onInit = [](HWND dialog) {
            if (current->grey) {
                const HMENU menu = GetSystemMenu(dialog, FALSE);
                EXPECT_NE(menu, 0);
                // The return value is the item's state before the change, so MF_ENABLED shows that
                // Close was not grey to begin with.
                EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED),
                          MF_ENABLED);
            }
            if (current->revert) {
                // With TRUE the call restores the standard menu, which undoes the grey, and
                // returns 0 instead of a handle.
                EXPECT_EQ(GetSystemMenu(dialog, TRUE), 0);
            }
            return TRUE;
        };
        const uint64_t at = headless::Elapsed();
        headless::Script(Key(at + 10, VK_F4, true));
        // A greyed Close leaves the dialog running: end it from outside.
        headless::Snapshots({at + 20}, [](uint64_t) {
            if (IsWindow(log.dialog)) {
                // Reached only if Alt+F4 at +10 left the dialog open, which is the greyed case.
                // The 99 can then come from the next line alone, so a WM_CLOSE that got through
                // would show as a different result.
                SendMessage(log.dialog, WM_CLOSE, 0, 0);  // ignored as well when greyed
                EndDialog(log.dialog, 99);
            }
        });
        EXPECT_EQ(DialogBox(1, IDD_PASSWORD_PROMPT, owner, TestDialogProc), c.result)
            << c.grey << c.revert;
        // Closing reaches the procedure as one Cancel command, and a greyed Close must not send it
        // one at all.
        EXPECT_EQ(log.commands.size(), c.result == IDCANCEL ? 1u : 0u);
    }
}

TEST_F(DialogRun, OwnerTimerKeepsFiringDuringTheModalLoop)
{
    // The timer is due every 100 and the Esc comes at 1000. The tenth tick falls at about the same
    // moment as the key, so both nine and ten are right.
    EXPECT_EQ(RunPrompt(Key(1000, VK_ESCAPE)), IDCANCEL);
    EXPECT_GE(log.ownerTimers, 9);
    EXPECT_LE(log.ownerTimers, 10);
}

TEST_F(DialogRun, FilterSeesDialogMessagesAndCanSwallowAKey)
{
    const HOOKPROC previous = SetWindowsHook(WH_MSGFILTER, Filter);
    log.swallowEscapes = 1;
    // Enter waits until 250 so that the owner's timer fires in the meantime; the search for
    // WM_TIMER at the end of the test needs that.
    EXPECT_EQ(RunPrompt(Key(10, VK_ESCAPE) + Key(250, VK_RETURN)), IDOK)
        << "the first Esc was taken";
    // The hook is removed before the fatal check below, so a failure there cannot leave it in
    // place for later tests.
    UnhookWindowsHook(WH_MSGFILTER, Filter);
    EXPECT_EQ(previous, nullptr);
    ASSERT_FALSE(log.filtered.empty());
    bool sawEscape = false;
    for (auto [code, message] : log.filtered) {
        EXPECT_EQ(code, MSGF_DIALOGBOX);
        sawEscape = sawEscape || message == WM_KEYDOWN;
    }
    EXPECT_TRUE(sawEscape);
    // The timer belongs to the owner, not the dialog, yet its messages pass through the filter
    // because the modal loop fetches them. The 0 is the value of MSGF_DIALOGBOX.
    EXPECT_NE(
        std::find(log.filtered.begin(), log.filtered.end(), std::pair<int, UINT>{0, WM_TIMER}),
        log.filtered.end());
}

TEST_F(DialogRun, FocusChosenByTheProcedureAndDefaultId)
{
    struct Case {
        std::function<BOOL(HWND)> init;
        WORD command;  // what Enter gives
    };
    // Enter shows where the focus or the default ended up: on Cancel it gives IDCANCEL, in the
    // field it gives the default button. The third case leaves the focus in the field and changes
    // the default instead.
    const Case cases[] = {
        {[](HWND d) {
             SetFocus(GetDlgItem(d, IDCANCEL));
             return FALSE;  // keep the focus it chose
         },
         IDCANCEL},
        {[](HWND d) {
             SetFocus(GetDlgItem(d, IDCANCEL));
             return TRUE;  // the first tab stop, the field
         },
         IDOK},
        {[](HWND d) {
             SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
             EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(d, DM_GETDEFID, 0, 0))), IDCANCEL);
             return TRUE;
         },
         IDCANCEL},
        {[](HWND d) {
             // With a nonzero lParam, wParam is the handle of the control to focus; FALSE then
             // keeps the focus there.
             SendMessage(d, WM_NEXTDLGCTL, GetDlgItem(d, IDCANCEL), 1);
             return FALSE;
         },
         IDCANCEL},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        log = Log{};
        log.onInit = cases[i].init;
        EXPECT_EQ(RunPrompt(Key(headless::Elapsed() + 10, VK_RETURN)), cases[i].command) << i;
    }
}

TEST_F(DialogRun, SpaceOnAFocusedButtonClicksIt)
{
    // Two Tabs lead from the field past OK to Cancel. Space clicks whichever button has the focus,
    // without regard to the default one.
    EXPECT_EQ(RunPrompt(Key(10, VK_TAB) + Key(20, VK_TAB) + Key(30, VK_SPACE)), IDCANCEL);
    EXPECT_EQ(Ids(), std::vector<WORD>{IDCANCEL});
}

TEST_F(DialogRun, QuitEndsTheDialogAndIsPostedAgain)
{
    log.onInit = [](HWND) {
        PostQuitMessage(3);
        return TRUE;
    };
    // No input is scripted: the quit message alone ends the loop, and the result is 0. The loop
    // must post the message again so that the program's own loop sees it too, with the exit code 3
    // unchanged.
    EXPECT_EQ(RunPrompt({}), 0);
    EXPECT_FALSE(IsWindow(log.dialog));
    MSG msg{};
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(DialogRun, MissingTemplateGivesMinusOne)
{
    // The failure comes before a window exists, so the procedure must not receive a single
    // message.
    EXPECT_EQ(DialogBox(1, 4242, owner, TestDialogProc), -1);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(DialogRun, PlacedFromTheOwnerAndDrawnOnTheScreen)
{
    bool looked = false;
    RECT dialogRect{}, iconRect{};
    int caption = 0, red = 0;
    headless::Snapshots({headless::Elapsed() + 50}, [&](uint64_t) {
        looked = true;
        GetWindowRect(log.dialog, &dialogRect);
        GetWindowRect(GetDlgItem(log.dialog, IDC_PASSWORD_ICON), &iconRect);
        display::Compose();
        const auto& pixels = display::Pixels();
        auto at = [&](int x, int y) {
            return pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
        };
        for (int x = dialogRect.left; x < dialogRect.right; ++x) {
            // Reads one row of pixels, two below the frame, where the caption bar runs across the
            // window. Counting the active caption's colour also proves that the dialog is the
            // active window.
            if (at(x, dialogRect.top + dialog::BorderWidth + 2) == draw::colour::Caption) ++caption;
        }
        for (int y = iconRect.top; y < iconRect.bottom; ++y) {
            for (int x = iconRect.left; x < iconRect.right; ++x)
                red += at(x, y) == draw::colour::Red;
        }
    });
    log.onInit = [](HWND dialog) {
        // Setting the icon is what gives the 0 by 0 control its size, so it has to happen before
        // the look at 50.
        SendDlgItemMessage(dialog, IDC_PASSWORD_ICON, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
        return TRUE;
    };
    headless::Script(Key(100, VK_RETURN));
    EXPECT_EQ(DialogBox(1, IDD_INVALID_PASSWORD, owner, TestDialogProc), IDOK);
    ASSERT_TRUE(looked);
    EXPECT_EQ(dialogRect.left, 12);  // 8 units from the owner's left
    // 16 units down are 16 * 13 / 8 = 26 pixels, and the owner sits at 0, 0.
    EXPECT_EQ(dialogRect.top, 26);
    // The template gives the size of the client area: 174 units are 261 pixels, and the frame is
    // added outside it on both sides.
    EXPECT_EQ(dialogRect.right - dialogRect.left, 261 + 2 * dialog::BorderWidth);
    EXPECT_EQ(iconRect.right - iconRect.left, 32) << "a 0 x 0 icon takes the icon's size";
    EXPECT_EQ(iconRect.bottom - iconRect.top, 32);
    EXPECT_GT(caption, 100) << "an active caption bar";
    EXPECT_GT(red, 150);
}

TEST_F(DialogRun, MnemonicsReachButtonsAndLabelledFields)
{
    // The label must stand directly before its field, since its mnemonic gives the focus to the
    // control that follows. The field is the first tab stop, so it has the focus when the dialog
    // opens.
    static const DialogItemTemplate items[] = {
        {"STATIC", "&Name:", 10, 4, 4, 30, 10, WS_CHILD | WS_VISIBLE},
        {"EDIT", "", 11, 40, 4, 60, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP},
        {"BUTTON", "&Apply", 12, 4, 30, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {"BUTTON", "OK", IDOK, 50, 30, 40, 14,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    static const DialogTemplate layout{
        1,    WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 110, 50, "Names", "MS Sans Serif", 8,
        items};
    struct Case {
        std::vector<headless::Step> steps;
        std::vector<WORD> ids;
    };
    // The last row has to stay last, because the check after the loop reads the text it leaves.
    // There Tab moves to Apply, Alt+N returns to the field, "z" is typed and Enter gives OK.
    const Case cases[] = {
        {Key(10, 'A', true), {12}},                     // Alt+A clicks Apply
        {Key(10, VK_TAB) + Typed(20, "a"), {12}},       // on a button, the letter alone
        {Typed(10, "a") + Key(20, VK_RETURN), {IDOK}},  // in the field, a letter types
        {Key(10, VK_TAB) + Key(20, 'N', true) + Typed(30, "z") + Key(40, VK_RETURN), {IDOK}},
    };
    for (const Case& c : cases) {
        log = Log{};
        std::vector<headless::Step> steps;
        for (headless::Step step : c.steps) {
            // The times in the table are relative; they are moved to the present because the clock
            // runs on from case to case.
            step.at += headless::Elapsed();
            steps.push_back(step);
        }
        headless::Script(steps);
        // Uses Create and RunModal, as this layout is local to the test and has no number by which
        // DialogBox could find it.
        const HWND window = dialog::Create(
            layout, owner,
            [](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
                if (m == WM_COMMAND && HIWORD(static_cast<DWORD>(l)) == BN_CLICKED) {
                    // BN_CLICKED is stored as the code so that Ids counts this entry; the
                    // control's handle is not needed here.
                    log.commands.push_back(Command{w, BN_CLICKED, 0, FocusedId()});
                    char buffer[16] = "";
                    GetDlgItemText(d, 11, buffer, sizeof buffer);
                    log.textAtOk = buffer;
                    EndDialog(d, w);
                    return TRUE;
                }
                return FALSE;
            },
            0);
        ASSERT_NE(window, 0);
        dialog::RunModal(window, owner);
        EXPECT_EQ(Ids(), c.ids) << c.steps.size();
    }
    EXPECT_EQ(log.textAtOk, "z") << "Alt+N gave the focus to the field after the label";
}

TEST_F(DialogRun, NewTemplatesBuildInTemplateOrder)
{
    for (UINT id : {IDD_CHANGE_PASSWORD, IDD_SETUP}) {
        const DialogTemplate* layout = FindDialogTemplate(id);
        ASSERT_NE(layout, nullptr);
        // Built without a procedure and never run, so what is checked comes from the template
        // alone.
        const HWND window = dialog::Create(*layout, owner, nullptr, 0);
        ASSERT_NE(window, 0) << id;
        const std::vector<HWND> children = window_table::Children(window);
        ASSERT_EQ(children.size(), layout->items.size()) << id << ": every class is known";
        for (size_t i = 0; i < children.size(); ++i) {
            const controls::Control* control = controls::Find(children[i]);
            ASSERT_NE(control, nullptr) << id << " " << i;
            // Children must come in template order, because Tab, the groups and the label
            // mnemonics all follow it.
            EXPECT_EQ(control->id, layout->items[i].id) << id << " " << i;
            EXPECT_TRUE(IsWindowVisible(children[i])) << id << " " << i;
            EXPECT_EQ(IsWindowEnabled(children[i]) != 0,
                      (layout->items[i].style & WS_DISABLED) == 0)
                << id << " " << i;
            // Several controls share 0xFFFF, so a search by that id could not say which one it
            // found.
            if (layout->items[i].id != 0xFFFF) {
                EXPECT_EQ(GetDlgItem(window, layout->items[i].id), children[i]) << id << " " << i;
            }
        }
        DestroyWindow(window);
    }

    // The five effects and Shifted share the group "Palette Duration" starts.
    const HWND setup = dialog::Create(*FindDialogTemplate(IDD_SETUP), owner, nullptr, 0);
    std::vector<WORD> group;
    for (HWND member : controls::GroupOf(GetDlgItem(setup, 1016)))
        group.push_back(controls::Find(member)->id);
    // The group reaches from its WS_GROUP control to the one before the next, or to the end. Here
    // that is the last eight items, with the label and the Effects frame first, even though the
    // search began at 1016 in the middle.
    EXPECT_EQ(group, (std::vector<WORD>{0xFFFF, 0xFFFF, 1012, 1013, 1014, 1016, 1017, 1018}));
    // Items 3 to 10: OK, Cancel, three scroll bars and three labels. "Image Duration" at 11 starts
    // the next group and is not counted.
    EXPECT_EQ(controls::GroupOf(GetDlgItem(setup, IDCANCEL)).size(), 8u)
        << "OK up to \"Image Duration\"";
    DestroyWindow(setup);
}

// Ends the dialog and then destroys its window inside the same message. The 7 must therefore be
// kept somewhere that does not vanish with the window, and the loop must not touch the dialog
// again after the procedure returns.
BOOL EndsAndDestroysAtOk(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && wParam == IDOK) {
        EndDialog(dialog, 7);
        DestroyWindow(dialog);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogRun, ResultSurvivesADialogThatDestroysItself)
{
    headless::Script(Key(200, VK_RETURN));
    EXPECT_EQ(DialogBox(1, IDD_PASSWORD_PROMPT, owner, EndsAndDestroysAtOk), 7);
    // The owner has to be enabled again even though the dialog was gone before the loop could
    // close it.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// Records any command sent to a plain window, so that a Cancel meant for a dialog would be
// noticed.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) log.commands.push_back(Command{wParam, 0, 0, 0});
    return DefWindowProc(window, message, wParam, lParam);
}

// A destroyed dialog takes its record with it: a window that is given its
// handle afterwards is no dialog.
TEST_F(DialogRun, AHandleMadeFreeByADialogIsNoDialogAfterwards)
{
    const HWND dialogWindow =
        dialog::Create(*FindDialogTemplate(IDD_PASSWORD_PROMPT), owner, TestDialogProc, 0);
    ASSERT_NE(dialogWindow, 0);
    // Shows that this handle did have a system menu as a dialog, which makes the 0 for the same
    // handle at the end meaningful.
    ASSERT_NE(GetSystemMenu(dialogWindow, FALSE), 0u);
    DestroyWindow(dialogWindow);
    WNDCLASS c{};
    c.lpfnWndProc = PlainProc;
    c.lpszClassName = "Plain";
    ASSERT_TRUE(RegisterClass(&c));
    const HWND plain = CreateWindowEx(0, "Plain", "", WS_POPUP | WS_SYSMENU | WS_VISIBLE, 0, 0, 50,
                                      50, 0, 0, 1, nullptr);
    // Fatal, because with a different handle the checks below would pass without testing a
    // leftover record.
    ASSERT_EQ(plain, dialogWindow) << "the freed handle is given out again";
    log = Log{};
    // Built by hand and passed straight to IsDialogMessage, which on a real dialog would turn Esc
    // into Cancel.
    MSG escape{plain, WM_KEYDOWN, VK_ESCAPE, 0, 0, POINT{}};
    EXPECT_EQ(IsDialogMessage(plain, &escape), FALSE);
    EXPECT_TRUE(log.commands.empty()) << "no Cancel reaches a window that is no dialog";
    EXPECT_EQ(GetSystemMenu(plain, FALSE), 0u);
}

TEST_F(DialogRun, MessageBoxRunsTheSameLoop)
{
    const HOOKPROC previous = SetWindowsHook(WH_MSGFILTER, Filter);
    headless::Script(Key(500, VK_RETURN));
    bool looked = false;
    int red = 0;
    // The look at 250 comes halfway to the Enter at 500, so the box is on the screen and the red
    // of its icon can be counted.
    headless::Snapshots({250}, [&](uint64_t) {
        looked = true;
        display::Compose();
        for (BYTE p : display::Pixels()) red += p == draw::colour::Red;
    });
    EXPECT_EQ(
        MessageBox(owner, "Not enough memory to start Help.\n\nQuit one or more applications.",
                   "Help", MB_OK | MB_ICONHAND),
        IDOK);
    UnhookWindowsHook(WH_MSGFILTER, Filter);
    EXPECT_EQ(previous, nullptr);
    EXPECT_TRUE(looked);
    EXPECT_GT(red, 150) << "the stop icon";
    // Ticks at 100, 200, 300 and 400 come before the Enter at 500; a fifth may or may not be
    // counted.
    EXPECT_GE(log.ownerTimers, 4);
    EXPECT_FALSE(log.filtered.empty());
    EXPECT_TRUE(IsWindowEnabled(owner));

    // Esc closes a box with only OK, still with IDOK.
    headless::Script(Key(headless::Elapsed() + 10, VK_ESCAPE));
    EXPECT_EQ(MessageBox(0, "x", nullptr, MB_OK), IDOK);
}

}  // namespace

// A control that reaches past its dialog's client area (the prompt's text is
// a unit wider than the prompt) shows only inside it: the frame and caption
// are those of the same dialog without it, and a press on the part outside
// is the dialog's, not the control's.
TEST_F(DialogRun, ControlsShowOnlyInsideTheFrame)
{
    // The client area is 100 by 40 units. The field runs from 50 to 130 across, which is 75 to 195
    // pixels in a client area 150 wide, and also past the bottom. The Up button starts left of and
    // above the client area.
    static const DialogItemTemplate wide[] = {
        {"EDIT", "", 11, 50, 10, 80, 40, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP},
        {"BUTTON", "Up", 12, -10, -12, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {"BUTTON", "OK", IDOK, 4, 20, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    };
    const auto layout = [](std::span<const DialogItemTemplate> items) {
        return DialogTemplate{1,      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                              10,     10,
                              100,    40,
                              "Wide", "MS Sans Serif",
                              8,      items};
    };
    // The frame ring and the caption bar, as the screen shows them.
    const auto frame = [](HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        const auto& pixels = display::Pixels();
        std::vector<BYTE> ring;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                // Inside means the client area, which is the window less its border and, at the
                // top, less the caption. Everything else is collected row by row, so two dialogs
                // of equal size give lists that can be compared directly.
                const bool inside = x >= r.left + dialog::BorderWidth &&
                                    x < r.right - dialog::BorderWidth &&
                                    y >= r.top + dialog::BorderWidth + dialog::CaptionHeight &&
                                    y < r.bottom - dialog::BorderWidth;
                if (!inside) ring.push_back(pixels[static_cast<size_t>(y) * 640 + x]);
            }
        }
        return ring;
    };
    // The fixture, and the program's dialogs (the prompt's text is wider than it).
    const DialogTemplate over = layout(wide);
    std::vector<const DialogTemplate*> layouts{&over};
    for (UINT id : {IDD_PASSWORD_PROMPT, IDD_INVALID_PASSWORD, IDD_CHANGE_PASSWORD, IDD_SETUP})
        layouts.push_back(FindDialogTemplate(id));
    for (const DialogTemplate* shown : layouts) {
        ASSERT_NE(shown, nullptr);
        // A copy with the same place, size, style and caption but no controls, so whatever differs
        // in the ring can come only from a control.
        DialogTemplate bare = *shown;
        bare.items = {};
        const HWND plain = dialog::Create(bare, owner, TestDialogProc, 0);
        ASSERT_NE(plain, 0);
        const std::vector<BYTE> expected = frame(plain);
        // Destroyed before the next one is made, because both take the same place on the screen.
        DestroyWindow(plain);
        const HWND made = dialog::Create(*shown, owner, TestDialogProc, 0);
        ASSERT_NE(made, 0);
        EXPECT_EQ(frame(made), expected)
            << shown->caption << ": no control paints over the frame or the caption";
        DestroyWindow(made);
    }

    const HWND window = dialog::Create(over, owner, TestDialogProc, 0);
    ASSERT_NE(window, 0);

    // A press on the field where it lies over the frame leaves the focus on
    // OK; one inside moves it into the field.
    RECT r{};
    GetWindowRect(window, &r);
    RECT field{};
    GetWindowRect(GetDlgItem(window, 11), &field);
    // Guards the test itself: if the field no longer reached the frame, the first press below
    // would prove nothing.
    ASSERT_GT(field.right, r.right - dialog::BorderWidth) << "the fixture reaches over the frame";
    // The field is the first tab stop and could hold the focus already. Starting from OK makes it
    // visible whether a press moves the focus.
    SetFocus(GetDlgItem(window, IDOK));
    const uint64_t now = headless::Elapsed();
    const auto y = static_cast<int16_t>(field.top + 4);
    // Two pixels inside the window's right edge is on the frame, at a height where the field's own
    // rectangle also covers the point.
    headless::Script({headless::MoveTo(now + 10, static_cast<int16_t>(r.right - 2), y),
                      headless::Press(now + 11, 1), headless::Release(now + 12, 1)});
    headless::Script({headless::MoveTo(now + 30, static_cast<int16_t>(field.left + 4), y),
                      headless::Press(now + 31, 1), headless::Release(now + 32, 1),
                      KeyDown(now + 40, VK_RETURN), KeyUp(now + 40, VK_RETURN)});
    std::vector<WORD> focused;
    // The first look falls between the two presses and the second between the last press and the
    // Enter at +40 that ends the dialog.
    headless::Snapshots({now + 20, now + 35}, [&](uint64_t) { focused.push_back(FocusedId()); });
    // OK has no default button style in this layout, yet Enter in the field must still end the
    // dialog with IDOK.
    EXPECT_EQ(dialog::RunModal(window, owner), IDOK);
    EXPECT_EQ(focused, (std::vector<WORD>{IDOK, 11}))
        << "a press over the frame is not the field's; one inside is";
}
