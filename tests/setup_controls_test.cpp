// The setup dialog's template (2003) run on the headless layer without an
// owner, with scripted mouse and keys: tab stops, the effect radio group,
// check boxes, mnemonics, group boxes, the default button, disabled fields and
// labels, and the boxes and dialogs it opens over itself.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog.h"
#include "platform/drawing/display.h"
#include "platform/driver/headless_driver.h"
#include "resources/dialogs.h"

namespace {

using headless::Step;

// Plays scripted keys and clicks into dialogs made from templates, with checks placed between them
// on the same clock. A dialog test calls Make, which creates the dialog and notes the time, then
// queues input with Key, Type and Click and checks with Look. Run hands both queues to the
// headless driver and stays in the modal loop until the dialog ends. What the dialog procedure
// receives goes into namespace-level vectors, since a plain window procedure has no fixture to
// write to; the two hooks that tests set are there for the same reason.
constexpr int Effects[] = {IDC_BUGIFY, IDC_STRIPED, IDC_RANDOM, IDC_SMOOTH, IDC_COURSE};
constexpr int Bars[] = {IDC_RATE_BAR, IDC_TYPE_BAR, IDC_DELAY_BAR, IDC_WAVES_BAR, IDC_TWEAK_BAR};
// CountOnScreen takes this as the row length of the pixel buffer, so the screen must be opened
// with the same width.
constexpr int ScreenWidth = 800;

// One WM_COMMAND as the dialog procedure got it: the control's id and its notification code,
// BN_CLICKED for a pressed button.
struct Command {
    WORD id;
    WORD code;
};
std::vector<Command> commands;
std::vector<int> scrolledBars;  // the ids of the bars WM_HSCROLL came from
// Runs during WM_INITDIALOG, which arrives while the dialog is being created, so it must be set
// before Make.
std::function<void(HWND)> onInit;
// Runs inside the WM_COMMAND handler. It may open a modal window there, and the handler then
// returns after that window has closed.
std::function<void(HWND, WORD)> onCommand;  // besides recording it

// A handle without a control record gives 0, so a check made while no control has the focus fails
// on its comparison.
WORD IdOf(HWND control)
{
    const controls::Control* record = controls::Find(control);
    return record != nullptr ? record->id : 0;
}
WORD FocusedId() { return IdOf(GetFocus()); }

// Takes the place of the program's own setup procedure, so these tests see the template and the
// dialog layer without the setup's logic.
BOOL SetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Position 5 in a range of 0 to 10 leaves a bar room to move both ways.
        for (int bar : Bars) {
            SetScrollRange(GetDlgItem(dialog, bar), SB_CTL, 0, 10, FALSE);
            SetScrollPos(GetDlgItem(dialog, bar), SB_CTL, 5, TRUE);
        }
        if (onInit) onInit(dialog);
        // TRUE leaves the first focus to the dialog layer, which is why tests can expect it on OK
        // or on a checked radio button.
        return TRUE;
    case WM_COMMAND:
        // Messages have the 16-bit layout: the id fills wParam, and the high word of lParam is the
        // notification code.
        commands.push_back(Command{wParam, HIWORD(static_cast<DWORD>(lParam))});
        if (onCommand) onCommand(dialog, wParam);
        // The pressed id becomes the dialog's result, so Run returns IDCANCEL after Esc.
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, wParam);
        return TRUE;
    // Here the high word of lParam is the bar's handle. The scroll code is not kept, so one arrow
    // click counts twice, for its step and for its end.
    case WM_HSCROLL: scrolledBars.push_back(IdOf(HIWORD(static_cast<DWORD>(lParam)))); return TRUE;
    default: return FALSE;
    }
}

// The members are public because a table of lambdas calls them through a SetupDialog reference.
// C++ would refuse that for protected members, as each test is a class derived from this one.
class SetupDialog : public ::testing::Test {
public:
    void SetUp() override
    {
        headless::Open(ScreenWidth, 600, display::DeviceKind::Palette, 1000);
        // The recorders are not part of the fixture and outlive a test, so they are emptied here.
        commands.clear();
        scrolledBars.clear();
        onInit = nullptr;
        onCommand = nullptr;
    }
    void TearDown() override
    {
        // A hook may refer to locals of the test that has just ended, so it is dropped.
        onInit = nullptr;
        onCommand = nullptr;
    }

    void Make(const DialogTemplate* layout = FindDialogTemplate(IDD_SETUP))
    {
        ASSERT_NE(layout, nullptr);
        dialog = dialog::Create(*layout, 0, SetupProc, 0);
        ASSERT_NE(dialog, 0);
        // Script times count from here, so input and looks are queued after Make; before it they
        // would be based on an old time.
        base = headless::Elapsed();
    }
    HWND Item(int id) const { return GetDlgItem(dialog, id); }

    // Input and looks at the screen, 20 ms apart, in the order written.
    void Key(WPARAM key, bool alt = false)
    {
        // The shared counter moves on by 20 before it is used, so items play in the order they
        // were queued. The release follows 1 ms after the press.
        t += 20;
        steps.push_back(headless::KeyDown(base + t, key, alt));
        steps.push_back(headless::KeyUp(base + t + 1, key, alt));
    }
    void Type(const std::string& text)
    {
        t += 20;
        for (const Step& step : headless::Text(base + t, text)) steps.push_back(step);
    }
    // A click `dx`, `dy` pixels into the window (its centre by default).
    void Click(HWND window, int dx = -1, int dy = -1)
    {
        // The point is worked out now, not when the click plays, so the window must not move in
        // between. A window from 40 to 140 gives x = 90 by default and 43 with dx = 3. The window
        // just supplies the origin; what lies under the point gets the click.
        RECT rect{};
        GetWindowRect(window, &rect);
        const int x = rect.left + (dx < 0 ? (rect.right - rect.left) / 2 : dx);
        const int y = rect.top + (dy < 0 ? (rect.bottom - rect.top) / 2 : dy);
        t += 20;
        steps.push_back(
            headless::MoveTo(base + t, static_cast<int16_t>(x), static_cast<int16_t>(y)));
        steps.push_back(headless::Press(base + t, 1));
        steps.push_back(headless::Release(base + t + 1, 1));
    }
    // The look runs inside the modal loop. It must call Looked itself, because Run compares that
    // count with the number queued and so notices a look that did not run.
    void Look(std::function<void()> look)
    {
        t += 20;
        looks.emplace_back(base + t, std::move(look));
    }
    // Runs the dialog through the script, then Esc ends it.
    int Run()
    {
        // Comes 20 ms after the last queued item and closes a dialog that the script has not
        // ended.
        Key(VK_ESCAPE);
        headless::Script(steps);
        std::vector<uint64_t> moments;
        for (const auto& look : looks) moments.push_back(look.first);
        headless::Snapshots(moments, [this](uint64_t at) {
            // One callback serves the whole list of moments, so the look is found again by its
            // time.
            for (const auto& look : looks) {
                if (look.first == at) look.second();
            }
        });
        const int result = dialog::RunModal(dialog, 0);
        EXPECT_EQ(looked(), looks.size());
        return result;
    }
    size_t looked() const { return seenLooks; }
    void Looked() { ++seenLooks; }

    std::vector<WORD> Clicked() const
    {
        std::vector<WORD> out;
        for (const Command& c : commands) {
            // The Esc that ends a run arrives as an IDCANCEL command too; leaving it out lets
            // tests list just the presses they are about.
            if (c.code == BN_CLICKED && c.id != IDCANCEL) out.push_back(c.id);
        }
        return out;
    }
    // A set shows two buttons checked at once, or none, as a failed comparison.
    std::set<int> CheckedEffects() const
    {
        std::set<int> checked;
        for (int id : Effects) {
            if (IsDlgButtonChecked(dialog, id) != 0) checked.insert(id);
        }
        return checked;
    }
    // The type bits tell a default push button from a plain one and change as the default moves.
    // The id must name a control of the open dialog.
    BYTE TypeOf(int id) const
    {
        return static_cast<BYTE>(controls::Find(Item(id))->style & BS_TYPEMASK);
    }

    HWND dialog = 0;
    uint64_t base = 0;
    // Time of the last queued item, counted from base. Make does not reset it or the queues, so
    // tests that make several dialogs do that themselves.
    uint64_t t = 0;
    std::vector<Step> steps;
    std::vector<std::pair<uint64_t, std::function<void()>>> looks;
    size_t seenLooks = 0;
};

// Counts pixels of an entry on the screen inside a window, less a margin.
int CountOnScreen(HWND window, BYTE entry, int margin)
{
    // The rectangle is not clipped, so the window must lie wholly on the screen. A margin of 1
    // leaves out its frame.
    RECT rect{};
    GetWindowRect(window, &rect);
    // Composing first makes the pixels show what the calling look has just changed.
    display::Compose();
    const auto& pixels = display::Pixels();
    int count = 0;
    for (int y = rect.top + margin; y < rect.bottom - margin; ++y) {
        for (int x = rect.left + margin; x < rect.right - margin; ++x) {
            // The comparison adds 1 or 0. The pixel at x = 3, y = 2 has index 2 * 800 + 3 = 1603.
            count += pixels[static_cast<size_t>(y) * ScreenWidth + static_cast<size_t>(x)] == entry;
        }
    }
    return count;
}

TEST_F(SetupDialog, TabVisitsTheFiveStopsInOrderAndSkipsDisabledOnes)
{
    struct Case {
        bool disableSetPassword;
        std::vector<WORD> focus;  // at the start, then after each Tab
    };
    // Both rows hold the start and five Tabs. With five stops the fifth Tab is back on OK; with
    // Set Password disabled there are four, so the fourth Tab reaches OK and the fifth Cancel.
    const Case cases[] = {
        {false, {IDOK, IDCANCEL, IDC_SET_PASSWORD, IDC_PROTECTED, IDC_SHIFTED, IDOK}},
        {true, {IDOK, IDCANCEL, IDC_PROTECTED, IDC_SHIFTED, IDOK, IDCANCEL}},
    };
    for (const Case& c : cases) {
        const bool disable = c.disableSetPassword;
        onInit = [disable](HWND d) {
            if (disable) EnableWindow(GetDlgItem(d, IDC_SET_PASSWORD), FALSE);
        };
        // Without this the second dialog would be sent the first one's steps again, at their old
        // times.
        steps.clear();
        looks.clear();
        seenLooks = 0;
        t = 0;
        Make();
        std::vector<WORD> seen;
        for (size_t i = 0; i < c.focus.size(); ++i) {
            // The first look comes before a key and shows where the dialog puts the focus by
            // itself.
            if (i > 0) Key(VK_TAB);
            Look([&] {
                Looked();
                seen.push_back(FocusedId());
            });
        }
        EXPECT_EQ(Run(), IDCANCEL);
        EXPECT_EQ(seen, c.focus) << disable;
    }
}

TEST_F(SetupDialog, EffectButtonsAreOneGroupAndShiftedStaysOutOfIt)
{
    onInit = [](HWND d) {
        CheckDlgButton(d, IDC_STRIPED, 1);
        // Shifted starts checked, so a radio button that also cleared controls outside its group
        // would be noticed.
        CheckDlgButton(d, IDC_SHIFTED, 1);
    };
    Make();
    Look([&] {
        Looked();
        EXPECT_EQ(CheckedEffects(), std::set<int>{IDC_STRIPED});
    });
    // Course comes twice: clicking a button that is already checked leaves it checked and still
    // sends BN_CLICKED.
    const int order[] = {IDC_RANDOM, IDC_BUGIFY, IDC_COURSE, IDC_COURSE, IDC_SMOOTH, IDC_STRIPED};
    for (int id : order) {
        Click(Item(id));
        // The id is copied because the look runs later, in Run, when the loop variable is gone.
        Look([&, id] {
            Looked();
            EXPECT_EQ(CheckedEffects(), std::set<int>{id}) << id;
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHIFTED), 1u)
                << "the check box is no radio button";
            EXPECT_EQ(FocusedId(), id);
        });
    }
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(Clicked(), std::vector<WORD>(std::begin(order), std::end(order)));
}

TEST_F(SetupDialog, ArrowKeysMoveThroughTheEffectsAndWrap)
{
    Make();
    // Puts the focus into the group, where the arrow keys need it, and gives the first entry of
    // the expected clicks.
    Click(Item(IDC_BUGIFY));
    // Down and Right go forward, Up and Left back. Down from Course wraps to Bugify, and Up from
    // there wraps to Course again.
    struct Move {
        WPARAM key;
        int to;
    };
    // Template order: Bugify, Striped, Random, Smooth, Course.
    const Move moves[] = {{VK_DOWN, IDC_STRIPED}, {VK_RIGHT, IDC_RANDOM}, {VK_DOWN, IDC_SMOOTH},
                          {VK_DOWN, IDC_COURSE},  {VK_DOWN, IDC_BUGIFY},  {VK_UP, IDC_COURSE},
                          {VK_LEFT, IDC_SMOOTH}};
    std::vector<WORD> expected{static_cast<WORD>(IDC_BUGIFY)};
    for (const Move& m : moves) {
        Key(m.key);
        expected.push_back(static_cast<WORD>(m.to));
        Look([&, m] {
            Looked();
            EXPECT_EQ(FocusedId(), m.to);
            EXPECT_EQ(CheckedEffects(), std::set<int>{m.to});
        });
    }
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(Clicked(), expected) << "each move tells the dialog";
}

TEST_F(SetupDialog, TabEntersARadioGroupAtItsCheckedButton)
{
    constexpr DWORD Radio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    // Of the radio buttons just A is a tab stop, and the group runs up to OK, the next item with
    // WS_GROUP. Tab must still land on B or C when one of them is checked.
    static const DialogItemTemplate items[] = {
        {"BUTTON", "A", 20, 4, 4, 40, 12, Radio | WS_TABSTOP | WS_GROUP},
        {"BUTTON", "B", 21, 4, 18, 40, 12, Radio},
        {"BUTTON", "C", 22, 4, 32, 40, 12, Radio},
        {"BUTTON", "OK", IDOK, 60, 4, 40, 14,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
        {"BUTTON", "Cancel", IDCANCEL, 60, 22, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    };
    static const DialogTemplate layout{
        1, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 110, 50, "Radios", "Helv", 8, items};
    struct Case {
        int checked;  // 0: none
        // The focus at the start, after Tab, Tab, Tab, then Shift+Tab, Shift+Tab, Shift+Tab.
        std::vector<WORD> focus;
    };
    // With 21 checked, three Tabs visit OK, Cancel and 21 again, and three Shift+Tabs go the other
    // way round. With nothing checked the group is entered at its first button, 20.
    const Case cases[] = {
        {21, {21, IDOK, IDCANCEL, 21, IDCANCEL, IDOK, 21}},
        {22, {22, IDOK, IDCANCEL, 22, IDCANCEL, IDOK, 22}},
        {0, {20, IDOK, IDCANCEL, 20, IDCANCEL, IDOK, 20}},
    };
    for (const Case& c : cases) {
        const int checked = c.checked;
        onInit = [checked](HWND d) {
            if (checked != 0) CheckDlgButton(d, checked, 1);
        };
        steps.clear();
        looks.clear();
        seenLooks = 0;
        t = 0;
        Make(&layout);
        std::vector<WORD> seen;
        const auto look = [&] {
            Look([&] {
                Looked();
                seen.push_back(FocusedId());
            });
        };
        look();
        for (int i = 0; i < 6; ++i) {
            const bool back = i >= 3;
            // Shift is held around the Tab. At the first backward step t is 140: Shift goes down
            // at 150, Tab at 160 and up at 161, Shift up at 162, and the look follows at 180.
            if (back) steps.push_back(headless::KeyDown(base + t + 10, VK_SHIFT));
            Key(VK_TAB);
            if (back) steps.push_back(headless::KeyUp(base + t + 2, VK_SHIFT));
            look();
        }
        EXPECT_EQ(Run(), IDCANCEL);
        EXPECT_EQ(seen, c.focus) << checked;
        EXPECT_TRUE(Clicked().empty()) << "Tab selects nothing";
    }
}

TEST_F(SetupDialog, CheckBoxesToggleByClickSpaceAndMnemonic)
{
    Make();
    Click(Item(IDC_SHIFTED));
    Look([&] {
        Looked();
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHIFTED), 1u);
    });
    Key(VK_SPACE);
    Look([&] {
        Looked();
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHIFTED), 0u);
    });
    // The mnemonic moves the focus as well as toggling, which is what lets the next Space reach
    // Protected.
    Key('P', true);
    Look([&] {
        Looked();
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PROTECTED), 1u);
        EXPECT_EQ(FocusedId(), IDC_PROTECTED);
    });
    Key(VK_SPACE);
    Look([&] {
        Looked();
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PROTECTED), 0u);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_PROTECTED, BM_GETCHECK, 0, 0), 0);
        // Checking from code sends no command, so the list at the end has three entries for
        // Protected: Alt+P, Space and Alt+P.
        CheckDlgButton(dialog, IDC_PROTECTED, 1);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_PROTECTED, BM_GETCHECK, 0, 0), 1);
    });
    Key('P', true);
    Look([&] {
        Looked();
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PROTECTED), 0u);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(Clicked(), (std::vector<WORD>{IDC_SHIFTED, IDC_SHIFTED, IDC_PROTECTED, IDC_PROTECTED,
                                            IDC_PROTECTED}));
}

TEST_F(SetupDialog, MnemonicClicksSetPasswordWithAltOrAloneOnAButton)
{
    struct Case {
        const char* what;
        bool disabled;
        // Called after Make, because Click needs window rectangles and the times need base.
        std::function<void(SetupDialog&)> keys;
        std::vector<WORD> clicked;
    };
    // A letter without Alt works while the focus is on a button, here Cancel or the check box. The
    // last case tries both forms on the disabled button and expects no click.
    const Case cases[] = {
        {"Alt+S", false, [](SetupDialog& s) { s.Key('S', true); }, {IDC_SET_PASSWORD}},
        {"s on Cancel",
         false,
         [](SetupDialog& s) {
             s.Key(VK_TAB);
             s.Type("s");
         },
         {IDC_SET_PASSWORD}},
        {"s on the check box",
         false,
         [](SetupDialog& s) {
             s.Click(s.Item(IDC_SHIFTED));
             s.Type("s");
         },
         {IDC_SHIFTED, IDC_SET_PASSWORD}},
        {"disabled",
         true,
         [](SetupDialog& s) {
             s.Key('S', true);
             s.Type("s");
         },
         {}},
    };
    for (const Case& c : cases) {
        const bool disabled = c.disabled;
        onInit = [disabled](HWND d) {
            EnableWindow(GetDlgItem(d, IDC_SET_PASSWORD), disabled ? FALSE : TRUE);
        };
        commands.clear();
        steps.clear();
        looks.clear();
        t = 0;
        Make();
        c.keys(*this);
        EXPECT_EQ(Run(), IDCANCEL) << c.what;
        EXPECT_EQ(Clicked(), c.clicked) << c.what;
    }
}

TEST_F(SetupDialog, GroupBoxesTakeNoInputButLetItThrough)
{
    Make();
    const std::vector<HWND> children = window_table::Children(dialog);
    // The group boxes are picked by their place among the children, so a change to the template's
    // items can shift the indices below; this count catches an added or removed one.
    ASSERT_EQ(children.size(), 28u);
    const HWND controlSettings = children[12], effects = children[21];
    ASSERT_TRUE(controls::IsGroupBox(*controls::Find(effects)));
    // On the Effects box's title: nothing, and the focus stays on OK.
    Click(effects, 10, 3);
    Look([&] {
        Looked();
        EXPECT_EQ(FocusedId(), IDOK);
    });
    // The rate bar lies inside the Control Settings box, which was made after it.
    RECT bar{}, box{};
    GetWindowRect(Item(IDC_RATE_BAR), &bar);
    GetWindowRect(controlSettings, &box);
    // The box's own position cancels out, leaving the point bar.left + 3 at half the bar's height,
    // on its left arrow.
    Click(controlSettings, bar.left - box.left + 3, (bar.top + bar.bottom) / 2 - box.top);
    // A disabled value box inside it takes nothing either.
    RECT value{};
    GetWindowRect(Item(IDC_RATE_BOX), &value);
    Click(controlSettings, value.left - box.left + 3, value.top - box.top + 3);
    Look([&] {
        Looked();
        EXPECT_EQ(FocusedId(), IDOK);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_TRUE(Clicked().empty());
    EXPECT_EQ(scrolledBars, (std::vector<int>{IDC_RATE_BAR, IDC_RATE_BAR}))
        << "SB_LINEUP and SB_ENDSCROLL";
}

TEST_F(SetupDialog, DefaultIdMovesTheBorderAndNextControlTakesIt)
{
    Make();
    Look([&] {
        Looked();
        EXPECT_EQ(TypeOf(IDOK), BS_DEFPUSHBUTTON);
        // A nonzero lParam says that wParam is the control to focus and not a direction.
        SendMessage(dialog, WM_NEXTDLGCTL, Item(IDC_SHIFTED), 1);
        EXPECT_EQ(FocusedId(), IDC_SHIFTED);
        EXPECT_EQ(TypeOf(IDOK), BS_DEFPUSHBUTTON) << "the focus is on no push button";
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EXPECT_EQ(TypeOf(IDCANCEL), BS_DEFPUSHBUTTON);
        EXPECT_EQ(TypeOf(IDOK), BS_PUSHBUTTON);
        EXPECT_EQ(TypeOf(IDC_SET_PASSWORD), BS_PUSHBUTTON);
    });
    Look([&] {
        Looked();
        // A focused push button draws the border while it has the focus.
        SendMessage(dialog, WM_NEXTDLGCTL, Item(IDC_SET_PASSWORD), 1);
        EXPECT_EQ(TypeOf(IDC_SET_PASSWORD), BS_DEFPUSHBUTTON);
        EXPECT_EQ(TypeOf(IDCANCEL), BS_PUSHBUTTON);
        // The border goes back to Cancel, which DM_SETDEFID named, and not to OK.
        SendMessage(dialog, WM_NEXTDLGCTL, Item(IDC_PROTECTED), 1);
        EXPECT_EQ(TypeOf(IDC_SET_PASSWORD), BS_PUSHBUTTON);
        EXPECT_EQ(TypeOf(IDCANCEL), BS_DEFPUSHBUTTON);
    });
    Key(VK_RETURN);  // the default is Cancel now
    // Had Enter pressed OK, the result would be IDOK.
    EXPECT_EQ(Run(), IDCANCEL);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().id, IDCANCEL);
}

TEST_F(SetupDialog, ValueBoxesShowNumbersGreyAndDisabledLabelsGoGrey)
{
    onInit = [](HWND d) {
        SetDlgItemInt(d, IDC_WAVES_BOX, 65535, FALSE);
        // TRUE asks for a signed number and the value has 16 bits: 40000 - 65536 = -25536. With
        // FALSE, 65535 stays as it is.
        SetDlgItemInt(d, IDC_RATE_BOX, 40000, TRUE);
        SetDlgItemInt(d, IDC_DELAY_BOX, 1000, FALSE);
    };
    Make();
    const HWND label = window_table::Children(dialog)[8];  // "Number of Waves"
    Look([&] {
        Looked();
        char text[16] = "";
        GetDlgItemText(dialog, IDC_WAVES_BOX, text, sizeof text);
        EXPECT_STREQ(text, "65535");
        GetDlgItemText(dialog, IDC_RATE_BOX, text, sizeof text);
        EXPECT_STREQ(text, "-25536");
        const HWND box = Item(IDC_DELAY_BOX);
        EXPECT_FALSE(IsWindowEnabled(box));
        // The number of pixels depends on the font, so the check asks for more than 5 grey ones
        // and none in the normal text colour.
        EXPECT_GT(CountOnScreen(box, draw::colour::GreyText, 1), 5) << "readable";
        EXPECT_EQ(CountOnScreen(box, draw::colour::Text, 1), 0);
        EXPECT_GT(CountOnScreen(label, draw::colour::Text, 0), 5);
        EnableWindow(label, FALSE);
        EXPECT_EQ(CountOnScreen(label, draw::colour::Text, 0), 0);
        EXPECT_GT(CountOnScreen(label, draw::colour::GreyText, 0), 5);
    });
    Click(Item(IDC_DELAY_BOX));
    Look([&] {
        Looked();
        EXPECT_EQ(FocusedId(), IDOK) << "a disabled box takes no focus";
    });
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(SetupDialog, WithoutOwnerItSitsByTheScreenAndKeepsWhatItOpensModal)
{
    struct Case {
        const char* what;
        std::function<int(HWND)> open;  // from the Set Password button
        int dx, dy;                     // where the opened window must be; -1: centred
    };
    const Case cases[] = {
        {"message box",
         [](HWND d) {
             return MessageBox(d, "Something went wrong.", "Orvane", MB_OK | MB_ICONHAND);
         },
         -1, -1},
        {"change password",
         [](HWND d) {
             return DialogBox(0, IDD_CHANGE_PASSWORD, d,
                              [](HWND c, UINT m, WPARAM w, LPARAM) -> BOOL {
                                  if (m == WM_COMMAND && (w == IDOK || w == IDCANCEL)) {
                                      EndDialog(c, w);
                                      return TRUE;
                                  }
                                  return FALSE;
                              });
         },
         dialog_units::ToPixelsX(8), dialog_units::ToPixelsY(16)},
    };
    for (const Case& c : cases) {
        commands.clear();
        steps.clear();
        looks.clear();
        seenLooks = 0;
        t = 0;
        // Neither window returns this value, so it shows when nothing was opened.
        int result = -5;
        // The call blocks in a nested modal loop, and the keys and looks queued for later play
        // inside that loop.
        onCommand = [&](HWND d, WORD id) {
            if (id == IDC_SET_PASSWORD) result = c.open(d);
        };
        Make();
        RECT rect{};
        GetWindowRect(dialog, &rect);
        // Without an owner the template's position counts from the screen's corner; the
        // change-password dialog below counts from the setup's.
        EXPECT_EQ(rect.left, dialog_units::ToPixelsX(34)) << c.what;
        EXPECT_EQ(rect.top, dialog_units::ToPixelsY(32)) << c.what;
        Key('S', true);
        Look([&] {
            Looked();
            const HWND top = window_table::StackingOrder().back();
            EXPECT_NE(top, dialog) << c.what;
            EXPECT_EQ(GetParent(top), dialog) << c.what << ": owned by the setup";
            EXPECT_EQ(GetActiveWindow(), top) << c.what;
            EXPECT_FALSE(IsWindowEnabled(dialog)) << c.what;
            RECT opened{};
            GetWindowRect(top, &opened);
            if (c.dx >= 0) {
                EXPECT_EQ(opened.left, rect.left + c.dx) << c.what;
                EXPECT_EQ(opened.top, rect.top + c.dy) << c.what;
            }
        });
        Click(Item(IDC_SHIFTED));  // the setup is disabled: nothing
        Key(VK_ESCAPE);            // ends what was opened
        Look([&] {
            Looked();
            EXPECT_TRUE(IsWindowEnabled(dialog)) << c.what;
            EXPECT_EQ(GetActiveWindow(), dialog) << c.what;
            EXPECT_EQ(window_table::StackingOrder().back(), dialog) << c.what;
        });
        EXPECT_EQ(Run(), IDCANCEL) << c.what;
        // Esc gives IDOK in a box whose one button is OK, and IDCANCEL in the dialog; dx tells the
        // two cases apart.
        EXPECT_EQ(result, c.dx < 0 ? IDOK : IDCANCEL) << c.what;
        EXPECT_EQ(Clicked(), std::vector<WORD>{IDC_SET_PASSWORD}) << c.what;
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHIFTED), 0u);
    }
}

TEST_F(SetupDialog, MessageBoxShowsTheStopIconOnlyWhenAskedFor)
{
    struct Case {
        UINT flags;
        size_t children;  // the icon, the text and OK
        bool red;
    };
    for (const Case& c : {Case{MB_OK | MB_ICONHAND, 3, true}, Case{0, 2, false}}) {
        // If the look did not run, the 0 left here would fail the comparison below.
        size_t children = 0;
        int red = -1;
        // MessageBox blocks, so its input is scheduled first: the look 20 ms from now, Enter at
        // 50. Reading the clock anew keeps the second case's times in the future.
        headless::Script({headless::KeyDown(headless::Elapsed() + 50, VK_RETURN)});
        headless::Snapshots({headless::Elapsed() + 20}, [&](uint64_t) {
            const HWND box = GetActiveWindow();
            children = window_table::Children(box).size();
            red = CountOnScreen(box, draw::colour::Red, 0);
        });
        EXPECT_EQ(MessageBox(0, "Nothing to see.", "Orvane", c.flags), IDOK);
        EXPECT_EQ(children, c.children) << c.flags;
        EXPECT_EQ(red > 100, c.red) << c.flags;
    }
}

}  // namespace
