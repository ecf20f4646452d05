// The setup run as a user meets it, on the headless backend: the setup
// dialog, the change-password dialog, help, and control.ini read back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings.h"
#include "entry/entry.h"
#include "entry/program_state.h"
#include "password/change_password_dialog.h"
#include "password/password_prompt.h"
#include "password/password_store.h"
#include "platform/driver/headless_driver.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"
#include "saver/saver_class.h"
#include "setup/setup_dialog.h"
#include "test_support.h"

namespace {

using test_support::ReadFile;
using test_support::ScratchFolder;

// Runs the whole program through WinMain, acts on it from inside its message loop and then reads
// the settings file it leaves. Tests queue actions with At; Run turns their moments into driver
// callbacks, and an action checks the active window or scripts keys and clicks for the next few
// milliseconds. Such input plays after the action has returned, so its effect is checked by a
// later action or in the file. SetUp gives the program a scratch folder and a fresh state, and
// table tests call it again for each case. ChangePassword reaches the password dialog through the
// setup dialog.
constexpr const char* DefaultLines =
    "[Screen "
    "Saver.Orvane]\nWaves=2\nRate=38\nType=20\nDelay=30\nEffect=4\nTweak=20\nPWProtected="
    "0\nShifted=1\n";

// A setup run driven by actions at chosen moments: each runs inside the
// program's message loop with the dialog that is active then.
class SetupRun : public ::testing::Test {
protected:
    using Action = std::function<void(HWND active, uint64_t now)>;

    void SetUp() override
    {
        // Makes the program's control.ini the one that File() names, in the scratch folder.
        setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
        profile::Bind(profile::Binding::ConfigFolder);
        // The program keeps state in globals and WinMain runs several times in one process, so a
        // run must start from a reset state.
        ResetProgram();
        headless::Open(800, 600, display::DeviceKind::Palette, 1000);
    }
    void TearDown() override { unsetenv("ORVANE_CONFIG_DIR"); }

    std::string File() const { return folder.File("control.ini"); }
    std::string Ini() const { return ReadFile(File()); }

    // Add actions in time order, since Run takes the last one's moment to set the end. An action
    // must not add another, because Run is walking the list at that point. The window it receives
    // is whichever is active then, a dialog or a message box over it.
    void At(uint64_t moment, Action action) { actions.emplace_back(moment, std::move(action)); }

    // Runs `orvane /c` until the last action's moment plus a little.
    int Run()
    {
        std::vector<uint64_t> moments;
        for (const auto& [moment, action] : actions) moments.push_back(moment);
        headless::Snapshots(moments, [this](uint64_t now) {
            for (const auto& [moment, action] : actions) {
                if (moment == now) action(GetActiveWindow(), now);
            }
        });
        // Stops a run whose dialog stays open: 500 after the last action, or at 100 when there is
        // none.
        headless::EndAt(moments.empty() ? 100 : moments.back() + 500);
        const int code = WinMain(1, 0, "/c", 1);
        // Lets a test tell a dialog that closed by itself from a run that went on to the stop.
        endedAt = headless::Elapsed();
        return code;
    }

    // A click in the middle of a control of the dialog, soon after `now`.
    static void Click(HWND dialog, int id, uint64_t now)
    {
        // Being static, the input helpers can be called from actions that do not capture the
        // fixture. The middle is worked out at once, so the dialog must be open: edges at 100 and
        // 160 give x = 130. The release comes 3 ms after `now`.
        RECT rect;
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        const int16_t x = static_cast<int16_t>((rect.left + rect.right) / 2);
        const int16_t y = static_cast<int16_t>((rect.top + rect.bottom) / 2);
        headless::Script({headless::MoveTo(now + 1, x, y), headless::Press(now + 2, 1),
                          headless::Release(now + 3, 1)});
    }
    // Takes screen coordinates, for points other than a control's middle, such as a bar's arrows.
    static void ClickAt(int16_t x, int16_t y, uint64_t now)
    {
        headless::Script({headless::MoveTo(now + 1, x, y), headless::Press(now + 2, 1),
                          headless::Release(now + 3, 1)});
    }
    static void Key(WPARAM key, uint64_t now)
    {
        headless::Script({headless::KeyDown(now + 1, key), headless::KeyUp(now + 2, key)});
    }
    static void Type(const char* text, uint64_t now)
    {
        headless::Script(headless::Text(now + 1, text));
    }
    static std::string BoxText(HWND dialog, int id)
    {
        // Room for 31 characters and the closing zero; longer text would be cut.
        char text[32] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    static RECT RectOf(HWND dialog, int id)
    {
        RECT rect;
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        return rect;
    }

    ScratchFolder folder;
    std::vector<std::pair<uint64_t, Action>> actions;
    uint64_t endedAt = 0;
};

// The whole command line, compared as it stands: only the saver switches in
// any letter case start the saver (exit 0); everything else is the setup (1).
TEST_F(SetupRun, CommandLineChoosesTheRunMode)
{
    struct Case {
        const char* commandLine;
        int exitCode;
    };
    // The letter may stand alone or follow a slash or a dash, but one trailing blank already makes
    // "/s " a setup run. The setup's own switch gives the same exit code as an unknown one.
    for (Case c : {Case{"/s", 0}, Case{"-S", 0}, Case{"s", 0}, Case{"/s ", 1}, Case{"/s extra", 1},
                   Case{"", 1}, Case{"/c", 1}, Case{"C", 1}, Case{"/x", 1}}) {
        // Starts over for each case, so the window handle checked below belongs to this run.
        SetUp();
        headless::PlaceCursor(0, 0);
        // No input is scripted, so the run is stopped at 50; the exit code is still that of the
        // chosen mode.
        headless::EndAt(50);
        EXPECT_EQ(WinMain(1, 0, c.commandLine, 1), c.exitCode) << "'" << c.commandLine << "'";
        EXPECT_EQ(SaverWindowHandle != 0, c.exitCode == 0) << "'" << c.commandLine << "'";
    }
}

// "/c" makes the setup dialog belong to the active window, which, before the
// program has a window, is the desktop's, another program's; any other setup
// command line makes it belong to none. Only the setup dialog is shown.
TEST_F(SetupRun, SetupSwitchesMakeTheDialogBelongToTheDesktopsActiveWindow)
{
    constexpr uint64_t Settings = 0x2a00007;  // another program's window, as the backend names it
    struct Case {
        const char* commandLine;
        uint64_t active;
        uint64_t owner;
    };
    // With the same active window, the c switch takes it as owner while the empty and the unknown
    // command line do not. With no active window even "/c" has no owner.
    for (Case c : {Case{"/c", Settings, Settings}, Case{"-C", Settings, Settings},
                   Case{"", Settings, 0}, Case{"/x", Settings, 0}, Case{"/c", 0, 0}}) {
        SetUp();
        headless::SetDesktopActiveWindow(c.active);
        std::vector<FrameWindow> shown;
        // The frame is looked at at 50, before the Esc at 100 closes the dialog.
        headless::Snapshots({50}, [&](uint64_t) { shown = headless::LastFrame().windows; });
        headless::Script({headless::KeyDown(100, VK_ESCAPE), headless::KeyUp(101, VK_ESCAPE)});
        headless::EndAt(200);
        EXPECT_EQ(WinMain(1, 0, c.commandLine, 1), 1) << "'" << c.commandLine << "'";
        ASSERT_EQ(shown.size(), 1u) << "'" << c.commandLine << "': the setup dialog alone";
        EXPECT_EQ(shown[0].title, "Orvane Setup");
        // This owner would be a window of the program itself; one outside it appears as
        // desktopOwner, so 0 is expected in all five rows.
        EXPECT_EQ(shown[0].owner, 0u) << "'" << c.commandLine << "'";
        EXPECT_EQ(shown[0].desktopOwner, c.owner) << "'" << c.commandLine << "'";
    }
}

TEST_F(SetupRun, OpensWithTheDefaultsAndOkWritesTheEightLines)
{
    // The same key in another section must be neither read nor changed: the box shows the default
    // 2 and not 9.
    folder.Write("control.ini", "[Other]\nWaves=9\n");
    At(100, [](HWND dialog, uint64_t) {
        char title[40] = "";
        GetWindowText(dialog, title, sizeof title);
        EXPECT_STREQ(title, "Orvane Setup");
        const std::pair<int, const char*> boxes[] = {{IDC_WAVES_BOX, "2"},
                                                     {IDC_RATE_BOX, "38"},
                                                     {IDC_TYPE_BOX, "20"},
                                                     {IDC_DELAY_BOX, "30"},
                                                     {IDC_TWEAK_BOX, "20"}};
        for (auto [id, text] : boxes) EXPECT_EQ(BoxText(dialog, id), text) << id;
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RANDOM), 1u);
        for (int id : {IDC_BUGIFY, IDC_STRIPED, IDC_SMOOTH, IDC_COURSE})
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHIFTED), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PROTECTED), 0u);
        // Set Password follows the Protected box, which is off by default.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SET_PASSWORD)));
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    });
    At(200, [](HWND, uint64_t now) { Key(VK_RETURN, now); });
    EXPECT_EQ(Run(), 1);
    // Enter is pressed at 201. A dialog that stayed open would last until the stop at 700.
    EXPECT_LT(endedAt, 300u);
    // The file had no section for the saver, so one is added at the end. Its Effect=4 is the
    // Random button that was checked above.
    EXPECT_EQ(Ini(), std::string("[Other]\nWaves=9\n") + DefaultLines);
}

TEST_F(SetupRun, StoredEffectOutsideTheButtonsSelectsNoneAndOkWritesRandom)
{
    // None of the five effect buttons has the number 7, and 40 lies above the Waves bar's maximum
    // of 30, so both values change when OK writes them.
    folder.Write("control.ini", "[Screen Saver.Orvane]\nEffect=7\nWaves=40\n");
    At(100, [](HWND dialog, uint64_t now) {
        for (int id : {IDC_BUGIFY, IDC_STRIPED, IDC_SMOOTH, IDC_COURSE, IDC_RANDOM}) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), 0u) << id;
        }
        EXPECT_EQ(BoxText(dialog, IDC_WAVES_BOX), "40") << "shown as stored";
        Key(VK_RETURN, now);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Ini().find("Effect=4\n"), std::string::npos) << Ini();
    EXPECT_NE(Ini().find("Waves=30\n"), std::string::npos)
        << "the bar's clamped position is written";
}

TEST_F(SetupRun, ScrollCodesMoveByOneAndClampAtTheEnds)
{
    At(100, [](HWND dialog, uint64_t) {
        const HWND waves = GetDlgItem(dialog, IDC_WAVES_BAR);
        // Sends what a bar sends: the code in wParam, the thumb's position in the low word of
        // lParam and the bar's handle in the high word. SendMessage returns after the dialog has
        // handled it, so the box can be read at once.
        auto scroll = [&](WPARAM code, WORD thumb = 0) {
            SendMessage(dialog, WM_HSCROLL, code, MAKELPARAM(thumb, waves));
            return BoxText(dialog, IDC_WAVES_BOX);
        };
        // The calls build on one another. From the minimum 2 the box goes to 3, 4 and 3, then to
        // the maximum 30 and back to 2; after that a thumb position of 17 is taken, and 99 is cut
        // to 30.
        EXPECT_EQ(scroll(SB_LINEUP), "2") << "clamped at the minimum";
        EXPECT_EQ(scroll(SB_LINEDOWN), "3");
        EXPECT_EQ(scroll(SB_PAGEDOWN), "4") << "a page is one step";
        EXPECT_EQ(scroll(SB_PAGEUP), "3");
        EXPECT_EQ(scroll(SB_BOTTOM), "30");
        EXPECT_EQ(scroll(SB_LINEDOWN), "30") << "clamped at the maximum";
        EXPECT_EQ(scroll(SB_TOP), "2");
        EXPECT_EQ(scroll(SB_THUMBTRACK, 17), "2") << "while dragging the box does not follow";
        EXPECT_EQ(scroll(SB_THUMBPOSITION, 17), "17");
        EXPECT_EQ(scroll(SB_ENDSCROLL), "17");
        EXPECT_EQ(scroll(SB_THUMBPOSITION, 99), "30");
    });
    At(200, [](HWND, uint64_t now) { Key(VK_ESCAPE, now); });
    EXPECT_EQ(Run(), 1);
}

TEST_F(SetupRun, ArrowAndTroughClicksMoveTheImageDurationByOne)
{
    // 500 is the middle of the range, so the thumb starts away from the points clicked below.
    folder.Write("control.ini", "[Screen Saver.Orvane]\nDelay=500\n");
    At(100, [](HWND dialog, uint64_t now) {
        const RECT bar = RectOf(dialog, IDC_DELAY_BAR);
        // Three pixels in from the bar's end lies on its arrow button.
        ClickAt(static_cast<int16_t>(bar.left + 3),
                static_cast<int16_t>((bar.top + bar.bottom) / 2), now);
    });
    At(200, [](HWND dialog, uint64_t now) {
        EXPECT_EQ(BoxText(dialog, IDC_DELAY_BOX), "499") << "left arrow";
        const RECT bar = RectOf(dialog, IDC_DELAY_BAR);
        ClickAt(static_cast<int16_t>(bar.right - 3),
                static_cast<int16_t>((bar.top + bar.bottom) / 2), now);
    });
    At(300, [](HWND dialog, uint64_t now) {
        EXPECT_EQ(BoxText(dialog, IDC_DELAY_BOX), "500") << "right arrow";
        const RECT bar = RectOf(dialog, IDC_DELAY_BAR);
        // Left of the thumb, which sits in the middle at 500 of 0..1000.
        const int16_t width = static_cast<int16_t>(bar.right - bar.left);
        ClickAt(static_cast<int16_t>(bar.left + width / 4),
                static_cast<int16_t>((bar.top + bar.bottom) / 2), now);
    });
    At(400, [](HWND dialog, uint64_t now) {
        EXPECT_EQ(BoxText(dialog, IDC_DELAY_BOX), "499") << "trough: one second, not a page";
        Key(VK_RETURN, now);
    });
    EXPECT_EQ(Run(), 1);
    // The three clicks went from 500 to 499, back to 500 and to 499 again; OK writes the last
    // value.
    EXPECT_NE(Ini().find("Delay=499\n"), std::string::npos) << Ini();
}

TEST_F(SetupRun, DraggingTheThumbShowsTheValueOnlyOnRelease)
{
    At(100, [](HWND dialog, uint64_t now) {
        // Waves at 2: the thumb sits right after the left arrow, which is as
        // wide as the bar is high.
        const RECT bar = RectOf(dialog, IDC_WAVES_BAR);
        const int16_t y = static_cast<int16_t>((bar.top + bar.bottom) / 2);
        const int16_t x = static_cast<int16_t>(bar.left + (bar.bottom - bar.top) + 3);
        // Presses the thumb and moves it 40 pixels to the right without a release, so the next
        // action finds the bar in the middle of a drag.
        headless::Script({headless::MoveTo(now + 1, x, y), headless::Press(now + 2, 1),
                          headless::MoveTo(now + 10, static_cast<int16_t>(x + 40), y)});
    });
    At(200, [](HWND dialog, uint64_t now) {
        EXPECT_EQ(BoxText(dialog, IDC_WAVES_BOX), "2") << "the box does not follow the drag";
        headless::Script({headless::Release(now + 1, 1)});
    });
    At(300, [](HWND dialog, uint64_t now) {
        const int shown = std::atoi(BoxText(dialog, IDC_WAVES_BOX).c_str());
        // Where the thumb ends up depends on the bar's width in pixels, so the test asks for a
        // changed value within the range and not for an exact one.
        EXPECT_GT(shown, 2) << "the thumb's place is taken on release";
        EXPECT_LE(shown, 30);
        Key(VK_RETURN, now);
    });
    EXPECT_EQ(Run(), 1);
    // The line break in the search text keeps a value such as 25 from matching.
    EXPECT_EQ(Ini().find("Waves=2\n"), std::string::npos) << Ini();
}

TEST_F(SetupRun, CancelAfterMovingEveryBarLeavesTheFileAsItWas)
{
    // The comment line, the CRLF line ends and the section with a single key would show a rewrite
    // that added keys or changed the line ends.
    const std::string before = "; mine\r\n[Screen Saver.Orvane]\r\nWaves=7\r\n";
    folder.Write("control.ini", before);
    At(100, [](HWND dialog, uint64_t now) {
        // SB_TOP sends these bars to their minimum, so there is something that OK would have
        // written: Waves, for one, goes from 7 to 2.
        for (int bar : {IDC_WAVES_BAR, IDC_RATE_BAR, IDC_TYPE_BAR, IDC_DELAY_BAR, IDC_TWEAK_BAR}) {
            SendMessage(dialog, WM_HSCROLL, SB_TOP, MAKELPARAM(0, GetDlgItem(dialog, bar)));
        }
        Click(dialog, IDC_SMOOTH, now);
    });
    At(200, [](HWND dialog, uint64_t now) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SMOOTH), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RANDOM), 0u) << "one effect of the group";
        Click(dialog, IDCANCEL, now);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Ini(), before);
}

TEST_F(SetupRun, CheckBoxesAndEffectsAreWrittenOnOk)
{
    // Each click has its own action, because a check placed in the same action would still see the
    // state before the click.
    At(100, [](HWND dialog, uint64_t now) { Click(dialog, IDC_PROTECTED, now); });
    At(200, [](HWND dialog, uint64_t now) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SET_PASSWORD)))
            << "ticking enables Set Password";
        Click(dialog, IDC_SHIFTED, now);
    });
    At(300, [](HWND dialog, uint64_t now) { Click(dialog, IDC_BUGIFY, now); });
    At(400, [](HWND dialog, uint64_t now) { Click(dialog, IDOK, now); });
    EXPECT_EQ(Run(), 1);
    const std::string ini = Ini();
    // These values differ from the defaults, which are 0, 1 and 4, so an untouched dialog could
    // not have written them.
    for (const char* line : {"PWProtected=1\n", "Shifted=0\n", "Effect=0\n"}) {
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    }
}

TEST_F(SetupRun, ProtectionOffAgainDisablesSetPassword)
{
    folder.Write("control.ini", "[Screen Saver.Orvane]\nPWProtected=1\n");
    At(100, [](HWND dialog, uint64_t now) {
        // Protection is on in the file, so the button starts enabled; clearing the check box must
        // disable it.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SET_PASSWORD)));
        Click(dialog, IDC_PROTECTED, now);
    });
    At(200, [](HWND dialog, uint64_t now) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SET_PASSWORD)));
        Key(VK_RETURN, now);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Ini().find("PWProtected=0\n"), std::string::npos);
}

TEST_F(SetupRun, OtherSectionsOfARealFileSurviveOk)
{
    // The saver's eight values are written back as they were read, with nothing clamped.
    // Comment=kept is a key the setup does not write, and it must keep its place, as must the CRLF
    // line ends and the sections around it.
    const std::string before =
        "; control panel settings\r\n[ScreenSaver]\r\nPassword=XYZ\r\n\r\n[Screen "
        "Saver.Marquee]\r\n"
        "Font=Times\r\nSpeed=3\r\n\r\n[Screen "
        "Saver.Orvane]\r\nWaves=5\r\nRate=10\r\nType=3\r\nDelay=1\r\n"
        "Effect=2\r\nTweak=4\r\nPWProtected=0\r\nShifted=0\r\nComment=kept\r\n\r\n[Colors]"
        "\r\nBackground=0 0 0\r\n";
    folder.Write("control.ini", before);
    At(100, [](HWND, uint64_t now) { Key(VK_RETURN, now); });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Ini(), before) << "the same values, written back in place";
}

TEST_F(SetupRun, FailedWriteKeepsTheDialogOpenAndNamesTheFile)
{
    // The file stands as a folder: no write can replace it.
    mkdir(File().c_str(), 0700);
    bool boxSeen = false;
    // Saving fails and a message box opens, so the next action receives that box and not the setup
    // dialog.
    At(100, [](HWND, uint64_t now) { Key(VK_RETURN, now); });
    At(200, [&boxSeen, this](HWND box, uint64_t now) {
        char caption[40] = "";
        GetWindowText(box, caption, sizeof caption);
        EXPECT_STREQ(caption, "Orvane");
        boxSeen = true;
        (void)this;
        Key(VK_RETURN, now);  // the message box's OK
    });
    At(300, [](HWND dialog, uint64_t now) {
        char title[40] = "";
        GetWindowText(dialog, title, sizeof title);
        EXPECT_STREQ(title, "Orvane Setup") << "the setup dialog is still open";
        // Esc leaves without another attempt to write, which lets the run end.
        Key(VK_ESCAPE, now);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(boxSeen);
}

// ---- The change-password dialog ------------------------------------------------

class ChangePassword : public SetupRun {
protected:
    // Set Password needs protection to be on, hence PWProtected=1. A null `stored` means there is
    // no password yet; otherwise it is stored by the program's own code before the run. The
    // password dialog opens a few milliseconds after `moment`, and the call must keep the time
    // order that At needs.
    void OpenChangePassword(uint64_t moment, const char* stored)
    {
        folder.Write("control.ini", "[Screen Saver.Orvane]\nPWProtected=1\n");
        if (stored != nullptr) {
            // The same instance number that Run passes to WinMain.
            ModuleInstance = 1;
            LoadSaverSettings();
            StorePassword(stored);
        }
        At(moment, [](HWND dialog, uint64_t now) { Click(dialog, IDC_SET_PASSWORD, now); });
    }
    // Gives the stored form and not the typed text, so tests compare it with Encoded. It is empty
    // when no password is stored.
    std::string Stored()
    {
        char stored[PasswordCapacity];
        ReadStoredPassword(stored);
        return stored;
    }
    static std::string Encoded(const char* text)
    {
        // The zeroed array and the limit of PasswordCapacity - 1 keep a closing zero, which the
        // in-place encoding needs to start from a proper string.
        char encoded[PasswordCapacity] = "";
        std::strncpy(encoded, text, PasswordCapacity - 1);
        EncodePassword(encoded);
        return encoded;
    }
};

TEST_F(ChangePassword, WithoutAStoredPasswordTheOldFieldIsDisabledAndOkWaits)
{
    OpenChangePassword(100, nullptr);
    At(200, [](HWND dialog, uint64_t now) {
        char caption[40] = "";
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Change Password");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_OLD_FIELD)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_OLD_LABEL)));
        // While the new field is empty OK is disabled and Cancel is the default button; the first
        // text typed turns both round.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0))), IDCANCEL);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NEW_FIELD));
        Type("Abc", now);
    });
    At(300, [](HWND dialog, uint64_t now) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0))), IDOK);
        // Moves on from the new field to the retype field.
        Key(VK_TAB, now);
    });
    At(400, [](HWND, uint64_t now) { Type("aBC", now); });  // differs only in case
    // The two entries match although their letters differ in case, and what is stored equals the
    // encoding of ABC.
    At(500, [](HWND, uint64_t now) { Key(VK_RETURN, now); });
    At(600, [](HWND dialog, uint64_t now) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK)) << "back in the setup dialog, on OK";
        Key(VK_ESCAPE, now);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Stored(), Encoded("ABC")) << "stored at once, though setup was cancelled";
}

TEST_F(ChangePassword, WrongOldPasswordEmptiesAllThreeFields)
{
    OpenChangePassword(100, "right");
    At(200, [](HWND dialog, uint64_t now) {
        // With a password stored it is the other way round: the old field has the focus, the new
        // fields wait for text in it, and OK is enabled from the start.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_NEW_FIELD)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_OLD_FIELD));
        Type("wrong", now);
    });
    At(300, [](HWND dialog, uint64_t now) {
        // Even a wrong text does this; the old password is checked when OK is pressed.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_NEW_FIELD)))
            << "old text enables the new fields";
        Key(VK_TAB, now);
    });
    At(400, [](HWND, uint64_t now) { Type("new1", now); });
    // Opens a message box over the password dialog, and the next action receives that box.
    At(500, [](HWND, uint64_t now) { Key(VK_RETURN, now); });
    At(600, [](HWND box, uint64_t now) {
        char caption[40] = "";
        GetWindowText(box, caption, sizeof caption);
        EXPECT_STREQ(caption, "Change Password");
        Key(VK_RETURN, now);
    });
    At(700, [](HWND dialog, uint64_t now) {
        for (int id : {IDC_OLD_FIELD, IDC_NEW_FIELD, IDC_RETYPE_FIELD})
            EXPECT_EQ(BoxText(dialog, id), "") << id;
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_OLD_FIELD));
        Key(VK_ESCAPE, now);
    });
    // Two dialogs are open, so two Escs are needed: the one sent at 700 closes the password dialog
    // and this one the setup.
    At(800, [](HWND, uint64_t now) { Key(VK_ESCAPE, now); });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Stored(), Encoded("right"));
}

TEST_F(ChangePassword, MismatchEmptiesTheTwoNewFields)
{
    OpenChangePassword(100, "right");
    // Case does not count, so this is accepted for the stored password. If it were refused, the
    // old field would be emptied too, and the check at 900 would not find its five characters.
    At(200, [](HWND, uint64_t now) { Type("RIGHT", now); });
    At(300, [](HWND, uint64_t now) { Key(VK_TAB, now); });
    At(400, [](HWND, uint64_t now) { Type("one", now); });
    At(500, [](HWND, uint64_t now) { Key(VK_TAB, now); });
    At(600, [](HWND, uint64_t now) { Type("two", now); });
    At(700, [](HWND, uint64_t now) { Key(VK_RETURN, now); });
    At(800, [](HWND, uint64_t now) { Key(VK_RETURN, now); });  // the mismatch box
    At(900, [](HWND dialog, uint64_t now) {
        EXPECT_EQ(BoxText(dialog, IDC_OLD_FIELD).size(), 5u) << "the old field keeps its text";
        EXPECT_EQ(BoxText(dialog, IDC_NEW_FIELD), "");
        EXPECT_EQ(BoxText(dialog, IDC_RETYPE_FIELD), "");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NEW_FIELD));
        Key(VK_ESCAPE, now);
    });
    At(1000, [](HWND, uint64_t now) { Key(VK_ESCAPE, now); });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Stored(), Encoded("right"));
}

TEST_F(ChangePassword, RightOldPasswordAndEmptyNewFieldsRemoveIt)
{
    OpenChangePassword(100, "right");
    At(200, [](HWND, uint64_t now) { Type("Right", now); });
    // With the new fields still empty, Enter removes the password and closes the dialog, so the
    // Esc at 400 goes to the setup dialog.
    At(300, [](HWND, uint64_t now) { Key(VK_RETURN, now); });
    At(400, [](HWND, uint64_t now) { Key(VK_ESCAPE, now); });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Stored(), "");
    EXPECT_NE(Ini().find("PWProtected=1"), std::string::npos) << "protection itself is not changed";
}

// Typed text is the ANSI set's: a character it has is kept as that byte (the
// euro sign and the curly quotation marks too), one it lacks is refused with a
// beep, so the field holds, and the file gets, what the field shows.
TEST_F(ChangePassword, TypedCharactersTheSetLacksAreRefusedWithABeep)
{
    struct Case {
        const char* typed;  // UTF-8, as the keyboard sends it
        const char* field;  // ANSI, what the field holds
        int beeps;
    };
    // The first literal is split before the digit because a hex escape takes in the hex digits
    // that follow it. There six letters are refused, which gives 6 beeps and leaves "1". In the
    // last row the emoji has four bytes but is one character, so it beeps once.
    const Case cases[] = {
        {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"
         "1",
         "1", 6},                                                       // пароль1
        {"caf\xC3\xA9\xE2\x82\xAC", "caf\xE9\x80", 0},                  // café€
        {"\xE2\x80\x98q\xE2\x80\x99\xF0\x9F\x94\x91", "\x91q\x92", 1},  // ‘q’ and a key emoji
    };
    for (const Case& c : cases) {
        SetUp();
        // SetUp does not empty this list, and the previous case's actions would run again.
        actions.clear();
        OpenChangePassword(100, nullptr);
        At(200, [&c](HWND, uint64_t now) { headless::Script(headless::Typed(now + 1, c.typed)); });
        At(300, [&c](HWND dialog, uint64_t now) {
            EXPECT_EQ(BoxText(dialog, IDC_NEW_FIELD), c.field) << c.typed;
            // Counted before the text is typed a second time at 400, since the retype field
            // refuses the same characters.
            EXPECT_EQ(headless::BeepCount(), c.beeps) << c.typed;
            Key(VK_TAB, now);
        });
        // Both fields get the same raw text and drop the same characters, so they match.
        At(400, [&c](HWND, uint64_t now) { headless::Script(headless::Typed(now + 1, c.typed)); });
        At(500, [](HWND, uint64_t now) { Key(VK_RETURN, now); });
        At(600, [](HWND, uint64_t now) { Key(VK_ESCAPE, now); });
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(Stored(), Encoded(c.field)) << c.typed;
    }
}

TEST_F(ChangePassword, F1OpensHelpAtThePasswordAndDoesNothingInTheSetupDialog)
{
    // Goes to the setup dialog. The check at 400 also shows that it started no help, as
    // HelpStarted is still 0 then.
    At(100, [](HWND, uint64_t now) { Key(VK_F1, now); });
    At(200, [](HWND dialog, uint64_t) {
        char title[40] = "";
        GetWindowText(dialog, title, sizeof title);
        EXPECT_STREQ(title, "Orvane Setup") << "F1 in the setup dialog opens nothing";
    });
    // Called between the actions for 200 and 400 to keep the list in time order.
    OpenChangePassword(300, nullptr);
    At(400, [this](HWND, uint64_t now) {
        EXPECT_EQ(HelpStarted, 0);
        (void)this;
        Key(VK_F1, now);
    });
    At(500, [](HWND, uint64_t now) {
        EXPECT_NE(HelpStarted, 0) << "help opened at the screen-saver password";
        // Closes the password dialog; the Esc of the last action closes the setup.
        Key(VK_ESCAPE, now);
    });
    At(600, [](HWND, uint64_t now) { Key(VK_ESCAPE, now); });
    EXPECT_EQ(Run(), 1);
}

}  // namespace
