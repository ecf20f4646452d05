// Several monitors of different sizes and places: the corner that keeps the
// saver from starting lies on the monitor reaching furthest right, and the
// password prompt is centred on the primary monitor (else the cursor's).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/settings.h"
#include "entry/entry.h"
#include "entry/program_state.h"
#include "password/password_store.h"
#include "platform/driver/headless_driver.h"
#include "platform/monitors.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"
#include "saver/saver_class.h"
#include "test_support.h"

// RECT is the layer's; these are for comparing and printing it here.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
}

namespace {

// 1024x768 and 800x600 side by side, tops aligned: a gap below the smaller.
const MonitorLayout SideBySide{{{0, 0, 1024, 768}, {1024, 0, 1824, 600}}, 0};

TEST(Monitors, CornerAndCentringOverLayouts)
{
    struct Case {
        const char* name;
        MonitorLayout layout;
        int16_t width, height;  // the screen: the layout's bounding box
        POINT cursor;
        RECT corner;
        RECT centring;
    };
    const RECT a{0, 0, 1024, 768};
    const Case cases[] = {
        {"one only (none reported)", {}, 640, 480, {5, 5}, {610, 450, 640, 480}, {0, 0, 640, 480}},
        {"one reported", {{a}, -1}, 1024, 768, {5, 5}, {994, 738, 1024, 768}, a},
        {"side by side, primary left",
         SideBySide,
         1824,
         768,
         {1500, 100},
         {1794, 570, 1824, 600},
         a},
        {"side by side, no primary, cursor right",
         {SideBySide.monitors, -1},
         1824,
         768,
         {1500, 100},
         {1794, 570, 1824, 600},
         {1024, 0, 1824, 600}},
        {"side by side, no primary, cursor in the gap",
         {SideBySide.monitors, -1},
         1824,
         768,
         {1500, 700},
         {1794, 570, 1824, 600},
         a},
        {"taller one on the right, offset down",
         {{{0, 100, 800, 700}, {800, 0, 1824, 768}}, 0},
         1824,
         768,
         {5, 500},
         {1794, 738, 1824, 768},
         {0, 100, 800, 700}},
        {"stacked, the wider below",
         {{a, {0, 768, 1280, 1792}}, 1},
         1280,
         1792,
         {5, 5},
         {1250, 1762, 1280, 1792},
         {0, 768, 1280, 1792}},
        {"stacked, equal right edges: the lowest",
         {{a, {0, 768, 1024, 1368}}, 0},
         1024,
         1368,
         {5, 5},
         {994, 1338, 1024, 1368},
         a},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monitors::CornerSquare(c.layout, c.width, c.height), c.corner) << c.name;
        EXPECT_EQ(monitors::ForCentring(c.layout, c.cursor, c.width, c.height), c.centring)
            << c.name;
    }
}

TEST(Monitors, AWindowLeftOnNoMonitorGoesToTheOneForCentring)
{
    struct Case {
        const char* name;
        RECT window;
        POINT corner;
    };
    // After the right monitor went: the left one alone, on a screen still as wide.
    const MonitorLayout left{{{0, 0, 1024, 768}}, -1};
    const Case cases[] = {
        {"on the monitor that is left: stays", {100, 100, 300, 200}, {100, 100}},
        {"its centre on the monitor, reaching past it: stays", {900, 100, 1100, 200}, {900, 100}},
        {"on the monitor that went: centred on the one left", {1400, 100, 1600, 200}, {412, 334}},
        {"covering the screen, as the saver's window: stays", {0, 0, 1824, 768}, {0, 0}},
    };
    for (const Case& c : cases) {
        const POINT corner = monitors::KeptOnMonitor(c.window, left, {5, 5}, 1824, 768);
        EXPECT_EQ(corner.x, c.corner.x) << c.name;
        EXPECT_EQ(corner.y, c.corner.y) << c.name;
    }
}

class SaverOnMonitors : public test_support::HeadlessProgram {
protected:
    void SetUp() override
    {
        Start(1824, 768);
        headless::SetMonitors(SideBySide);
    }

    int Run(int16_t x, int16_t y, std::vector<headless::Step> script = {})
    {
        headless::PlaceCursor(x, y);
        headless::Script(std::move(script));
        headless::EndAt(3000);
        return WinMain(1, 0, "/s", 1);
    }
};

TEST_F(SaverOnMonitors, TheCornerIsWhereThePointerCanGo)
{
    struct Case {
        int16_t x, y;
        bool starts;
    };
    // The right monitor's corner blocks; the bounding box's, below it where no
    // monitor is, and the left monitor's bottom right do not.
    for (Case c : {Case{1800, 590, false}, Case{1794, 570, false}, Case{1793, 590, true},
                   Case{1823, 767, true}, Case{1020, 760, true}}) {
        SetUp();
        EXPECT_EQ(Run(c.x, c.y), 0);
        EXPECT_EQ(SaverWindowHandle != 0, c.starts) << c.x << "," << c.y;
    }
}

TEST_F(SaverOnMonitors, ThePromptIsCentredOnThePrimaryMonitor)
{
    folder.Write("control.ini", "[Screen Saver.Orvane]\nPWProtected=1\n");
    LoadSaverSettings();
    StorePassword("secret");
    RECT prompt{};
    headless::Snapshots({800}, [&](uint64_t) { GetWindowRect(GetActiveWindow(), &prompt); });
    Run(1500, 100, {headless::KeyDown(500, 'K')});
    ASSERT_GT(prompt.right - prompt.left, 0);
    ASSERT_LT(prompt.right - prompt.left, 1024);  // the prompt, not the saver window
    EXPECT_NEAR(prompt.left + prompt.right, 2 * 512, 2);
    EXPECT_NEAR(prompt.top + prompt.bottom, 2 * 384, 2);
}

// The monitors change while the saver runs: the pointer may jump without the
// user (its monitor went), which ends nothing; the prompt, opened on a monitor
// that then goes, comes to one that is there; and the prompt opened after the
// change is centred on the new primary monitor.
TEST_F(SaverOnMonitors, FollowsMonitorsThatComeAndGo)
{
    folder.Write("control.ini", "[Screen Saver.Orvane]\nPWProtected=1\n");
    LoadSaverSettings();
    StorePassword("secret");
    const MonitorLayout rightPrimary{SideBySide.monitors, 1};
    const MonitorLayout leftOnly{{{0, 0, 1024, 768}}, 0};
    headless::SetMonitors(rightPrimary);
    bool promptBefore = true;
    RECT moved{}, reopened{};
    headless::Snapshots({900, 1500, 2500}, [&](uint64_t now) {
        const HWND active = GetActiveWindow();
        if (now == 900) promptBefore = active != SaverWindowHandle;
        if (now == 1500) GetWindowRect(active, &moved);
        if (now == 2500) GetWindowRect(active, &reopened);
    });
    using headless::MoveTo;
    EXPECT_EQ(Run(1400, 300,
                  {MoveTo(500, 1401, 300),  // the first move: the anchor
                   headless::MonitorsChanged(600, leftOnly), MoveTo(610, 1023, 300),
                   // The prompt, then the right monitor again and gone again.
                   headless::KeyDown(1000, 'K'), headless::MonitorsChanged(1100, rightPrimary),
                   headless::MonitorsChanged(1200, leftOnly), headless::KeyDown(1600, VK_ESCAPE),
                   headless::KeyDown(2000, 'K')}),
              0);
    EXPECT_FALSE(promptBefore) << "the jump that came with the change opened the prompt";
    ASSERT_GT(moved.right - moved.left, 0);
    EXPECT_LT(moved.right, 1024) << "the prompt came to the monitor left";
    EXPECT_NEAR(reopened.left + reopened.right, 2 * 512, 2);
}

}  // namespace
