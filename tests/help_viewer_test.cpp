// WinHelp and the help window on the headless layer: which files and
// contexts open it, bringing it back, closing it by call, key and button, and
// that it stays usable (and outlives the dialog) while a modal dialog runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/help_viewer.h"
#include "platform/drawing/display.h"
#include "platform/drawing/draw.h"
#include "platform/driver/headless_driver.h"
#include "resources/dialogs.h"

namespace {

// The context number for which the cases below expect a window; 1234 is refused. It has to stay
// non-zero, because ShownContext gives 0 when no help is shown and the two must be told apart.
constexpr DWORD PasswordContext = 9000;

// Each test gets a freshly opened layer whose clock stands at tick 1000, and asks the help to quit
// at the end, so a test may leave its help window open.
class HelpViewer : public ::testing::Test {
protected:
    // The width of 800 is repeated in the tests: the pixel lookup uses it as its row length, and
    // the covering window and the first monitor have the same size.
    void SetUp() override { headless::Open(800, 600, display::DeviceKind::Palette, 1000); }
    void TearDown() override { WinHelp(0, nullptr, HELP_QUIT, 0); }

    // Joins the wrapped lines with spaces, so a phrase is found even where the wrapping split it:
    // the lines "Set" and "Password..." are searched as "Set Password... ".
    static std::string ShownText()
    {
        std::string all;
        for (const std::string& line : help::ShownLines()) all += line + ' ';
        return all;
    }
    // Presses and releases one key, then runs the session 9 past the release, so the key has been
    // dealt with when this returns.
    static void Press(WPARAM key, bool alt = false)
    {
        // Script times count from the opening of the layer, not from tick 1000, so the present
        // moment comes from Elapsed. The 10 puts the key after what has already run.
        const uint64_t at = headless::Elapsed() + 10;
        headless::Script({headless::KeyDown(at, key, alt), headless::KeyUp(at + 1, key, alt)});
        headless::RunUntil(at + 10);
    }
};

TEST_F(HelpViewer, FilesAndContextsThatOpenIt)
{
    struct Case {
        const char* file;
        UINT command;
        DWORD data;
        BOOL result;
    };
    // The last part of the path decides, in either letter case and after either kind of slash. A
    // longer name that merely starts the same is refused, and an empty or null name gives FALSE.
    const Case cases[] = {
        {"control.hlp", HELP_CONTEXT, PasswordContext, TRUE},
        {"CONTROL.HLP", HELP_CONTEXT, PasswordContext, TRUE},
        {"C:\\WINDOWS\\Control.Hlp", HELP_CONTEXT, PasswordContext, TRUE},
        {"/usr/share/orvane/control.hlp", HELP_CONTEXT, PasswordContext, TRUE},
        {"other.hlp", HELP_CONTEXT, PasswordContext, FALSE},
        {"control.hlp.bak", HELP_CONTEXT, PasswordContext, FALSE},
        {"", HELP_CONTEXT, PasswordContext, FALSE},
        {nullptr, HELP_CONTEXT, PasswordContext, FALSE},
        {"control.hlp", HELP_CONTEXT, 1234, FALSE},
        {"control.hlp", 0x0003, PasswordContext, FALSE},  // a command it does not do
    };
    for (const Case& c : cases) {
        // Closes what the case before opened. Without this the window from a TRUE case would still
        // be there when "other.hlp" is tried, and the check for no window would fail.
        WinHelp(0, nullptr, HELP_QUIT, 0);
        // A std::string must not be built from a null pointer, so the null case gets a printable
        // name for its messages.
        const std::string name = c.file != nullptr ? c.file : "(none)";
        EXPECT_EQ(WinHelp(0, c.file, c.command, c.data), c.result) << name;
        EXPECT_EQ(help::Window() != 0, c.result == TRUE) << name << ": a window only when TRUE";
        EXPECT_EQ(help::ShownContext(), c.result ? PasswordContext : 0u) << name;
    }
}

TEST_F(HelpViewer, ShowsThePasswordTopicWrappedUnderItsCaption)
{
    ASSERT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, PasswordContext));
    const HWND window = help::Window();
    char caption[64] = "";
    GetWindowText(window, caption, sizeof caption);
    EXPECT_TRUE(std::string(caption) == "Screen Saver Password Help" ||
                std::string(caption) == "Orvane Help")
        << caption;
    EXPECT_EQ(GetActiveWindow(), window);
    // The stacking order runs from bottom to top, so back() is the topmost window.
    EXPECT_EQ(window_table::StackingOrder().back(), window);
    EXPECT_EQ(GetParent(window), 0) << "nobody owns it";

    const std::vector<std::string> lines = help::ShownLines();
    // A count above ten shows that the topic was broken into lines; the exact number is left free
    // because it follows from the wrapping width.
    EXPECT_GT(lines.size(), 10u) << "word-wrapped";
    const std::string text = ShownText();
    for (const char* needed : {"Password Protected", "Set Password...", "Old Password",
                               "20 characters", "control.ini", "owner", "case"}) {
        EXPECT_NE(text.find(needed), std::string::npos) << needed;
    }
    // It is on the screen: the caption band of an active window.
    RECT rect{};
    GetWindowRect(window, &rect);
    // The pixels are read from the composed screen, so composing has to come after the help was
    // opened and before the count.
    display::Compose();
    int captionBand = 0;
    for (int x = rect.left; x < rect.right; ++x) {
        // Adds 1 for each pixel of one row that has the caption colour. The row lies two pixels
        // below the top border and is found in the flat array as row * 800 + x.
        captionBand +=
            display::Pixels()[static_cast<size_t>(rect.top + dialog::BorderWidth + 2) * 800 +
                              static_cast<size_t>(x)] == draw::colour::Caption;
    }
    // Whatever else is drawn on that row takes pixels from the count, so a good part of the width
    // is enough.
    EXPECT_GT(captionBand, 100);
}

TEST_F(HelpViewer, ASecondCallBringsTheSameWindowBack)
{
    ASSERT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, PasswordContext));
    const HWND window = help::Window();
    WNDCLASS c{};
    c.lpfnWndProc = DefWindowProc;
    c.lpszClassName = "Other";
    RegisterClass(&c);
    // Covers the whole screen and goes to the top of the stacking order, which the next check
    // confirms. The help is thus really behind another window before the second call.
    const HWND other =
        CreateWindowEx(0, "Other", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
    ASSERT_EQ(window_table::StackingOrder().back(), other);
    // The covering window itself asks this time, so the last check can show that asking for help
    // leaves the asker enabled.
    EXPECT_TRUE(WinHelp(other, "control.hlp", HELP_CONTEXT, PasswordContext));
    EXPECT_EQ(help::Window(), window);
    EXPECT_EQ(window_table::StackingOrder().back(), window);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_TRUE(IsWindowEnabled(other)) << "help is not modal";
}

TEST_F(HelpViewer, ClosedByQuitKeysAndTheCloseButton)
{
    // Each way to close is a function without arguments, so the same checks can run after a call,
    // a key or a click.
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"HELP_QUIT", [] { EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_QUIT, 0)); }},
        {"Esc", [] { Press(VK_ESCAPE); }},
        {"Alt+F4", [] { Press(0x73, true); }},
        {"the Close button",
         [] {
             RECT window{};
             GetWindowRect(help::Window(), &window);
             // This rectangle is relative to the help window's corner, while the pointer is moved
             // in screen coordinates, so the window's left and top are added. With a window at 186
             // and a button from 400 to 416, x is 186 + 408 = 594.
             const RECT button = help::CloseButtonRect();
             const int16_t x = static_cast<int16_t>(window.left + (button.left + button.right) / 2);
             const int16_t y = static_cast<int16_t>(window.top + (button.top + button.bottom) / 2);
             const uint64_t at = headless::Elapsed() + 10;
             // The move and the press share one time and depend on being taken in the order
             // listed: the pointer must be on the button before it goes down.
             headless::Script({headless::MoveTo(at, x, y), headless::Press(at, 1),
                               headless::Release(at + 5, 1)});
             headless::RunUntil(at + 20);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, PasswordContext)) << c.what;
        // The handle is kept from before the close, because help::Window() gives 0 afterwards and
        // could not show that the old window is gone.
        const HWND window = help::Window();
        c.close();
        // Runs a little further, so that anything the close left in the queue is handled before
        // the checks.
        headless::RunUntil(headless::Elapsed() + 10);
        EXPECT_FALSE(IsWindow(window)) << c.what;
        EXPECT_EQ(help::Window(), 0) << c.what;
    }
    EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_QUIT, 0)) << "nothing to close is fine";

    // A press on the button that is released elsewhere closes nothing.
    ASSERT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, PasswordContext));
    RECT window{};
    GetWindowRect(help::Window(), &window);
    const RECT button = help::CloseButtonRect();
    const uint64_t at = headless::Elapsed() + 10;
    // Presses 5 pixels inside the button's corner, moves to a point 60 below the window's top
    // while the button is held, and releases there. A close that acted on the press alone would
    // fail the check below.
    headless::Script({headless::MoveTo(at, static_cast<int16_t>(window.left + button.left + 5),
                                       static_cast<int16_t>(window.top + button.top + 5)),
                      headless::Press(at, 1),
                      headless::MoveTo(at + 2, window.left + 5, window.top + 60),
                      headless::Release(at + 4, 1)});
    headless::RunUntil(at + 20);
    EXPECT_NE(help::Window(), 0);
}

// Help from the change-password dialog's Help button, as the program asks for it.
BOOL AskingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // FALSE leaves a message to the dialog's ordinary handling; the commands are all this
    // procedure answers.
    if (message != WM_COMMAND) return FALSE;
    if (wParam == IDC_HELP) {
        // Passing the dialog makes it the asking window, beside which the help is placed.
        WinHelp(dialog, "control.hlp", HELP_CONTEXT, PasswordContext);
        return TRUE;
    }
    // The command's number becomes the result of DialogBox, which is how the test sees that Esc
    // ended the dialog with IDCANCEL.
    if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, wParam);
    return TRUE;
}

// Beside the window that asked, on its monitor, clear of it where there is
// room; centred when no window asked. The help is 428 x 414 pixels.
TEST_F(HelpViewer, OpensBesideTheWindowThatAskedOnItsMonitor)
{
    WNDCLASS asker{};
    asker.lpfnWndProc = DefWindowProc;
    asker.lpszClassName = "Asking";
    RegisterClass(&asker);
    struct Case {
        const char* what;
        RECT asking;  // 0 x 0: no window asks
        const char* side;
    };
    // With a help of 428 x 414, right works when 281 + 428 = 709 is within 800. From 790 it would
    // reach 1218, so left is taken at 500 - 428 = 72. Below fits with 120 + 414 = 534, and above
    // with 500 - 414 = 86.
    const Case cases[] = {
        {"room to the right", {12, 26, 281, 181}, "right"},
        {"at the right edge: to the left", {500, 26, 790, 181}, "left"},
        {"as wide as the screen: below", {0, 26, 800, 120}, "below"},
        {"wide, at the bottom: above", {0, 500, 800, 590}, "above"},
        {"on the second monitor: beside it there", {820, 26, 1100, 181}, "right"},
        {"no window asks: centred", {}, "centred"},
    };
    // Two monitors side by side. In the fifth case 1100 + 428 = 1528 still lies within the second
    // one, which ends at 1600.
    headless::SetMonitors(MonitorLayout{{RECT{0, 0, 800, 600}, RECT{800, 0, 1600, 600}}, 0});
    for (const Case& c : cases) {
        // Closes the help first, because a call while it is open brings the same window back, and
        // each case needs a new placement.
        WinHelp(0, nullptr, HELP_QUIT, 0);
        const bool asks = c.asking.right > c.asking.left;
        const HWND asking =
            asks ? CreateWindowEx(0, "Asking", "", WS_POPUP | WS_VISIBLE, c.asking.left,
                                  c.asking.top, c.asking.right - c.asking.left,
                                  c.asking.bottom - c.asking.top, 0, 0, 0, nullptr)
                 : 0;
        ASSERT_TRUE(WinHelp(asking, "control.hlp", HELP_CONTEXT, PasswordContext)) << c.what;
        RECT help{};
        GetWindowRect(help::Window(), &help);
        const RECT& a = c.asking;
        const RECT monitor = help.left >= 800 ? RECT{800, 0, 1600, 600} : RECT{0, 0, 800, 600};
        // This value stays when none of the four sides is clear of the asking window, so a help
        // that overlaps it fails with a readable word.
        std::string side = "over it";
        if (!asks) {
            // Across, left and right must add up to the screen's width, as in 186 + 614 = 800.
            // Down, the sum may be less than 600, so a place above the middle passes too.
            const bool centred = help.left + help.right == 800 && help.top + help.bottom <= 600;
            side = centred ? "centred" : "not centred";
        } else if (help.left >= a.right) {
            side = "right";
        } else if (help.right <= a.left) {
            side = "left";
        } else if (help.top >= a.bottom) {
            side = "below";
        } else if (help.bottom <= a.top) {
            side = "above";
        }
        EXPECT_EQ(side, c.side) << c.what;
        EXPECT_TRUE(help.left >= monitor.left && help.right <= monitor.right && help.top >= 0 &&
                    help.bottom <= 600)
            << c.what << ": on the asking window's monitor";
        HWND beside = 0;
        // The layer also records how the window was placed and beside which one; with nobody
        // asking, that second handle stays 0.
        EXPECT_EQ(window_table::PlacementOf(help::Window(), &beside),
                  asks ? Placed::Beside : Placed::Centred)
            << c.what;
        EXPECT_EQ(beside, asking) << c.what << ": a display scaling it places it likewise";
        if (asking != 0) DestroyWindow(asking);
    }
}

TEST_F(HelpViewer, WorksBesideAModalDialogAndOutlivesIt)
{
    HWND helpWindow = 0;
    bool dialogActiveAndEnabled = false;
    const uint64_t at = headless::Elapsed();
    // Alt+H at 10 opens the help, Esc at 30 closes it, and Alt+H at 50 opens it again. The click
    // at 70 and the Esc at 90 are for the dialog.
    headless::Script({headless::KeyDown(at + 10, 'H', true), headless::KeyUp(at + 11, 'H', true),
                      // Esc in the help window closes the help, not the dialog.
                      headless::KeyDown(at + 30, VK_ESCAPE), headless::KeyUp(at + 31, VK_ESCAPE),
                      headless::KeyDown(at + 50, 'H', true), headless::KeyUp(at + 51, 'H', true),
                      // Back to the dialog with a click on its caption, then Esc ends it.
                      headless::MoveTo(at + 70, 100, 40), headless::Press(at + 70, 1),
                      headless::Release(at + 71, 1), headless::KeyDown(at + 90, VK_ESCAPE),
                      headless::KeyUp(at + 91, VK_ESCAPE)});
    std::vector<bool> open;
    // Looks between the steps of the script, hence open, closed, open, open. Script and snapshots
    // must both be set before DialogBox, which does not return until the dialog has ended.
    headless::Snapshots({at + 20, at + 40, at + 60, at + 80}, [&](uint64_t moment) {
        open.push_back(help::Window() != 0);
        // Keeps the last window seen, since the one from 20 is gone at 40 and another may be open
        // by 60. The checks after the dialog need the latest.
        if (help::Window() != 0) helpWindow = help::Window();
        if (moment == at + 80) {
            const HWND active = GetActiveWindow();
            dialogActiveAndEnabled = active != 0 && active != helpWindow && IsWindowEnabled(active);
        }
    });
    EXPECT_EQ(DialogBox(0, IDD_CHANGE_PASSWORD, 0, AskingDialog), IDCANCEL);
    EXPECT_EQ(open, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(dialogActiveAndEnabled) << "the click went to the dialog";
    EXPECT_NE(helpWindow, 0);
    EXPECT_TRUE(IsWindow(helpWindow)) << "the help stays after the dialog";
    EXPECT_EQ(help::Window(), helpWindow);
}

}  // namespace
