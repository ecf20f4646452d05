// The system menu of the program's dialogs and the help window on the
// headless layer: what it draws greyed and what not for each, what choosing
// Close does in each, its keys and its mouse, and Move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "entry/program_state.h"
#include "password/change_password_dialog.h"
#include "password/password_prompt.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/help_viewer.h"
#include "platform/dialogs/system_menu.h"
#include "platform/drawing/draw.h"
#include "platform/driver/headless_driver.h"
#include "setup/setup_dialog.h"
#include "test_support.h"

namespace {

using test_support::ScratchFolder;

class SystemMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
        profile::Bind(profile::Binding::ConfigFolder);
        ResetProgram();
        headless::Open(800, 600, display::DeviceKind::Palette, 1000);
        LoadSaverSettings();
        LoadSaverTitle();
    }
    void TearDown() override
    {
        WinHelp(0, nullptr, HELP_QUIT, 0);
        unsetenv("ORVANE_CONFIG_DIR");
    }

    // Each item as the dropped-down menu draws it, from its pixels: '+' in
    // black (it can be chosen), '-' in grey, '*' highlighted; a line: '|'.
    static std::string Drawn()
    {
        const HWND menu = system_menu::DroppedDown();
        window_table::DrawTarget target{};
        if (menu == 0 || !window_table::GetDrawTarget(menu, &target)) return "not down";
        std::string drawn;
        for (int i = 0; i < static_cast<int>(system_menu::StandardItems().size()); ++i) {
            const RECT r = system_menu::ItemRect(i);
            int black = 0, grey = 0, lit = 0;
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    const BYTE p = target.pixels[y * target.stride + x];
                    black += p == draw::colour::Text;
                    grey += p == draw::colour::GreyText;
                    lit += p == draw::colour::Caption;
                }
            }
            drawn += system_menu::StandardItems()[static_cast<size_t>(i)].command == 0 ? '|'
                     : lit > 0                                                         ? '*'
                     : grey > 0 && black == 0                                          ? '-'
                     : black > 0 && grey == 0                                          ? '+'
                                                                                       : '?';
        }
        return drawn;
    }
    // A press and release on the active window's system-menu box, soon after `now`.
    static void ClickBox(uint64_t now)
    {
        RECT rect{};
        GetWindowRect(GetActiveWindow(), &rect);
        const auto x = static_cast<int16_t>(rect.left + dialog::BorderWidth + 8);
        const auto y = static_cast<int16_t>(rect.top + dialog::BorderWidth + 8);
        headless::Script({headless::MoveTo(now + 1, x, y), headless::Press(now + 2, 1),
                          headless::Release(now + 3, 1)});
    }
    static void Key(WPARAM key, uint64_t at, bool alt = false)
    {
        headless::Script({headless::KeyDown(at, key, alt), headless::KeyUp(at + 1, key, alt)});
    }

    ScratchFolder folder;
};

int MessageBoxRun(HWND owner)
{
    return MessageBox(owner, "The values do not match.", "Change Password", MB_OK | MB_ICONHAND);
}

// The box drops the menu down with the commands each window has: Move and
// Close, Close greyed in the password prompt; 'C' then chooses Close, which
// does there what Close does (nothing in the prompt, whose menu stays down).
TEST_F(SystemMenu, EachWindowsMenuAndWhatItsCloseDoes)
{
    struct Case {
        const char* what;
        std::function<int()> run;  // the window's run; its result
        const char* drawn;
        bool closeEnds;  // choosing Close ends the window
        int result;
    };
    const auto box = [](UINT id, DLGPROC procedure) {
        return [id, procedure] { return DialogBox(1, id, 0, procedure); };
    };
    const Case cases[] = {
        {"the password prompt", box(IDD_PASSWORD_PROMPT, DLGGETPASSWORD), "-+---|-|-", false,
         FALSE},
        {"the incorrect-password box", box(IDD_INVALID_PASSWORD, DLGINVALIDPASSWORD), "-+---|+|-",
         true, TRUE},
        {"the change-password dialog", box(IDD_CHANGE_PASSWORD, DLGCHANGEPASSWORD), "-+---|+|-",
         true, FALSE},
        {"the setup dialog", box(IDD_SETUP, SCREENSAVERCONFIGUREDIALOG), "-+---|+|-", true, 0},
        {"a message box", [] { return MessageBoxRun(0); }, "-+---|+|-", true, IDOK},
        {"the help window",
         [] {
             WinHelp(0, "control.hlp", HELP_CONTEXT, PasswordHelpContext);
             // Its messages, until it goes or the run ends.
             const HWND window = help::Window();
             MSG msg{};
             while (IsWindow(window) && GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
             return help::Window() != 0 ? 1 : 0;
         },
         "-+---|+|-", true, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string drawn, afterClose;
        headless::Snapshots({50, 100, 150}, [&](uint64_t now) {
            if (now == 50) ClickBox(now);
            if (now == 100) {
                drawn = Drawn();
                Key('C', now + 1);
            }
            if (now == 150) {
                afterClose = system_menu::DroppedDown() != 0 ? "menu down" : "menu gone";
                // Escape closes the menu, then the window where it is still there.
                Key(VK_ESCAPE, now + 1);
                Key(VK_ESCAPE, now + 11);
            }
        });
        headless::EndAt(400);
        const int result = c.run();
        const bool endedAtClose = headless::Elapsed() < 150;
        EXPECT_EQ(drawn, c.drawn) << c.what;
        EXPECT_EQ(endedAtClose, c.closeEnds) << c.what << ": " << afterClose;
        if (!c.closeEnds) {
            EXPECT_EQ(afterClose, "menu down") << c.what << ": a greyed Close";
        }
        EXPECT_EQ(result, c.result) << c.what;
    }
}

BOOL PlainDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, static_cast<int>(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

// Alt+Space drops the menu down at Move; Up and Down go past the lines and
// round the ends; Enter on a greyed item, or its letter, does nothing; Alt
// pressed and released, or Escape, closes the menu and leaves the dialog.
TEST_F(SystemMenu, KeysMoveTheHighlightChooseAndClose)
{
    struct Step {
        WPARAM key;
        bool alt;
        int highlighted;  // after the key; -2: the menu is gone
    };
    const std::vector<Step> steps = {
        {VK_SPACE, true, 1},    {VK_DOWN, false, 2}, {VK_DOWN, false, 3},
        {VK_DOWN, false, 4},    {VK_DOWN, false, 6}, {VK_DOWN, false, 8},
        {VK_DOWN, false, 0},    {VK_UP, false, 8},   {VK_RETURN, false, 8},  // Switch To is greyed
        {'N', false, 3},  // Minimize's letter: greyed too
        {VK_ESCAPE, false, -2}, {VK_SPACE, true, 1}, {VK_MENU, false, -2},
        {VK_SPACE, true, 1},    {VK_UP, false, 0},   {VK_ESCAPE, false, -2},
    };
    std::vector<int> seen;
    std::vector<uint64_t> moments;
    for (size_t i = 0; i < steps.size(); ++i) {
        Key(steps[i].key, 100 + 20 * i, steps[i].alt);
        moments.push_back(110 + 20 * i);
    }
    headless::Snapshots(moments, [&](uint64_t) {
        seen.push_back(system_menu::DroppedDown() != 0 ? system_menu::Highlighted() : -2);
    });
    Key(VK_RETURN, 110 + 20 * steps.size());  // the dialog still has its keys: OK
    headless::EndAt(1000);
    EXPECT_EQ(DialogBox(1, IDD_CHANGE_PASSWORD, 0, PlainDialog), IDOK);
    std::vector<int> expected;
    for (const Step& step : steps) expected.push_back(step.highlighted);
    EXPECT_EQ(seen, expected);
}

// Move: the arrow keys move the dialog by 8 pixels, Enter keeps the place,
// Escape puts the dialog back where the move began.
TEST_F(SystemMenu, MoveGoesByTheArrowKeys)
{
    std::vector<POINT> corners;
    headless::Snapshots({50, 200, 400}, [&](uint64_t) {
        RECT r{};
        GetWindowRect(GetActiveWindow(), &r);
        corners.push_back(POINT{r.left, r.top});
    });
    Key(VK_SPACE, 100, true);
    Key('M', 110);
    Key(VK_RIGHT, 120);
    Key(VK_RIGHT, 130);
    Key(VK_DOWN, 140);
    Key(VK_RETURN, 150);
    Key(VK_SPACE, 300, true);
    Key(VK_RETURN, 310);  // Move, highlighted
    Key(VK_LEFT, 320);
    Key(VK_ESCAPE, 330);
    Key(VK_ESCAPE, 450);
    headless::EndAt(1000);
    EXPECT_EQ(DialogBox(1, IDD_CHANGE_PASSWORD, 0, PlainDialog), IDCANCEL);
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_EQ(corners[1].x - corners[0].x, 16);
    EXPECT_EQ(corners[1].y - corners[0].y, 8);
    EXPECT_EQ(corners[2].x, corners[1].x) << "Escape puts it back";
    EXPECT_EQ(corners[2].y, corners[1].y);
}

// The mouse: a press on the box drops the menu down and its release there
// leaves it down; a press outside closes it; a press and release on Close
// chooses it.
TEST_F(SystemMenu, TheMouseOpensChoosesAndCloses)
{
    std::vector<std::string> seen;
    const auto record = [&seen] {
        seen.emplace_back(system_menu::DroppedDown() != 0 ? "down" : "gone");
    };
    headless::Snapshots({50, 100, 200, 300}, [&](uint64_t now) {
        if (now == 50) ClickBox(now);
        if (now == 100) {
            record();
            headless::Script({headless::MoveTo(now + 1, 700, 500), headless::Press(now + 2, 1),
                              headless::Release(now + 3, 1)});
        }
        if (now == 200) {
            record();
            ClickBox(now);
        }
        if (now == 300) {
            record();
            RECT menu{};
            GetWindowRect(system_menu::DroppedDown(), &menu);
            const RECT close = system_menu::ItemRect(6);
            const auto x = static_cast<int16_t>(menu.left + close.left + 10);
            const auto y = static_cast<int16_t>(menu.top + (close.top + close.bottom) / 2);
            headless::Script({headless::MoveTo(now + 1, x, y), headless::Press(now + 2, 1),
                              headless::Release(now + 3, 1)});
        }
    });
    headless::EndAt(1000);
    EXPECT_EQ(DialogBox(1, IDD_CHANGE_PASSWORD, 0, PlainDialog), IDCANCEL);
    EXPECT_LT(headless::Elapsed(), 400u) << "Close ended the dialog";
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "gone", "down"}));
}

// A menu that drops over its box (its window near the screen's bottom): the
// release of the press that opened it chooses nothing, not even the item the
// pointer happens to be over.
TEST_F(SystemMenu, TheOpeningReleaseChoosesNothing)
{
    std::vector<std::string> seen;
    RECT menu{};
    headless::Snapshots({50, 100, 150, 250}, [&](uint64_t now) {
        const HWND dialog = GetActiveWindow();
        RECT rect{};
        GetWindowRect(dialog, &rect);
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        if (now == 50) {
            MoveWindow(dialog, 100, 560, w, h, TRUE);
            Key(VK_SPACE, now + 5, true);
        }
        if (now == 100) {
            GetWindowRect(system_menu::DroppedDown(), &menu);
            Key(VK_ESCAPE, now + 1);
        }
        if (now == 150) {
            // The box's point lands on Close once the menu is down.
            const RECT close = system_menu::ItemRect(6);
            const int closeY = menu.top + (close.top + close.bottom) / 2;
            MoveWindow(dialog, 100, closeY - dialog::BorderWidth - 8, w, h, TRUE);
            ClickBox(now);
        }
        if (now == 250) {
            seen.emplace_back(system_menu::DroppedDown() != 0 ? "down" : "gone");
            Key(VK_ESCAPE, now + 1);
            Key(VK_ESCAPE, now + 50);
        }
    });
    headless::EndAt(1000);
    EXPECT_EQ(DialogBox(1, IDD_CHANGE_PASSWORD, 0, PlainDialog), IDCANCEL);
    EXPECT_GT(menu.bottom, menu.top) << "the menu dropped down";
    EXPECT_EQ(seen, (std::vector<std::string>{"down"})) << "the release chose Close";
}

// Move ends when the window loses the activation: the arrow keys then move it
// no more.
TEST_F(SystemMenu, MoveEndsWithTheActivation)
{
    WNDCLASS plain{};
    plain.lpfnWndProc = DefWindowProc;
    plain.lpszClassName = "OrvaneTestOther";
    RegisterClass(&plain);
    HWND dialog = 0, other = 0;
    std::vector<LONG> lefts;
    headless::Snapshots({50, 150, 250}, [&](uint64_t now) {
        if (now == 50) dialog = GetActiveWindow();
        RECT r{};
        GetWindowRect(dialog, &r);
        lefts.push_back(r.left);
        if (now == 150) {
            other = CreateWindowEx(0, "OrvaneTestOther", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0,
                                   0, 0, nullptr);
            SetActiveWindow(other);
            Key(VK_RIGHT, now + 10);
        }
        if (now == 250) {
            DestroyWindow(other);
            SetActiveWindow(dialog);
            Key(VK_ESCAPE, now + 10);
        }
    });
    Key(VK_SPACE, 100, true);
    Key('M', 110);
    Key(VK_RIGHT, 120);
    headless::EndAt(1000);
    EXPECT_EQ(DialogBox(1, IDD_CHANGE_PASSWORD, 0, PlainDialog), IDCANCEL);
    ASSERT_EQ(lefts.size(), 3u);
    EXPECT_EQ(lefts[1] - lefts[0], 8) << "Move went by the arrow key";
    EXPECT_EQ(lefts[2], lefts[1]) << "the key after the activation went moved it";
}

}  // namespace
