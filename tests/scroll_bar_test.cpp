// Scroll bar controls in a dialog on the headless layer: the range and
// position calls, what the mouse and the keys send the parent, the repeat of
// a held part, and dragging the thumb.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialog.h"
#include "platform/drawing/display.h"
#include "platform/driver/headless_driver.h"

namespace {

using headless::Step;

// Item ids, by which the tests fetch the bars with GetDlgItem. The two bars differ in id, row and
// WS_TABSTOP, so a difference in focus between them comes from the style.
constexpr WORD PlainBar = 10;  // no tab stop
constexpr WORD FocusBar = 11;  // a tab stop

// The order matters to the Tab test: OK is last, so Tab from it wraps round to the front, passes
// PlainBar for want of WS_TABSTOP and lands on FocusBar.
const DialogItemTemplate Items[] = {
    {"SCROLLBAR", "", PlainBar, 10, 10, 100, 12, WS_CHILD | WS_VISIBLE | SBS_HORZ},
    {"SCROLLBAR", "", FocusBar, 10, 30, 100, 12, WS_CHILD | WS_VISIBLE | SBS_HORZ | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, 10, 50, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const DialogTemplate Layout{
    1, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 120, 70, "Bars", "Helv", 8, Items};

// One WM_HSCROLL as the parent received it. posThen is read before BarsProc moves the bar, so it
// shows whether the control had already changed its own position when it sent the message.
struct Scroll {
    WPARAM code;
    int position;  // the low word of lParam
    HWND bar;      // the high word
    int posThen;   // GetScrollPos when it came
};
// Global because BarsProc is a plain function and can't reach the fixture. SetUp empties it, and a
// test with several cases clears it before each one.
std::vector<Scroll> scrolls;
bool apply = false;  // move the bar by one a line or page, as the setup dialog does

BOOL BarsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL) {
        // The bar's handle fits in the high word of lParam, so both values come out of one 32-bit
        // number. The low word goes through int16_t to keep its sign: 0xFFFF reads as -1, not
        // 65535.
        const HWND bar = HIWORD(static_cast<DWORD>(lParam));
        scrolls.push_back(Scroll{wParam, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                                 bar, GetScrollPos(bar, SB_CTL)});
        // Comes after the push_back, so the recorded posThen is the position before this step.
        // Codes other than line and page give a step of 0, and SetScrollPos clamps a step past
        // either end.
        if (apply) {
            const int step = wParam == SB_LINEUP || wParam == SB_PAGEUP       ? -1
                             : wParam == SB_LINEDOWN || wParam == SB_PAGEDOWN ? 1
                                                                              : 0;
            SetScrollPos(bar, SB_CTL, GetScrollPos(bar, SB_CTL) + step, TRUE);
        }
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        // wParam becomes the result of the modal loop, which is how Escape in the key test makes
        // RunModal return IDCANCEL.
        EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

// Reduces the record to its codes in order of arrival, so that a whole sequence can be compared at
// once.
std::vector<WPARAM> Codes()
{
    std::vector<WPARAM> codes;
    for (const Scroll& s : scrolls) codes.push_back(s.code);
    return codes;
}

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opens a 640 x 480 headless display before the dialog is created on it. The globals are
        // reset as well, since they outlive a single test.
        headless::Open(640, 480, display::DeviceKind::Palette, 1000);
        scrolls.clear();
        apply = false;
        dialog = dialog::Create(Layout, 0, BarsProc, 0);
        ASSERT_NE(dialog, 0);
        bar = GetDlgItem(dialog, PlainBar);
        ASSERT_NE(bar, 0);
        // The range has to be set before the position: a new bar's range is 0 to 0, and a position
        // of 5 would be clamped to 0. Tests that don't set their own values start from 0 to 10 at
        // 5.
        SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
        SetScrollPos(bar, SB_CTL, 5, TRUE);
        // Cleared a second time so that nothing sent while the dialog was being created or set up
        // counts in a test.
        scrolls.clear();
    }

    // Screen x of a point `dx` pixels from the bar's left edge, and its middle row.
    POINT On(HWND which, int dx) const
    {
        // GetWindowRect gives screen coordinates, which the scripted mouse steps need, while the
        // layout's offsets count from the bar's left edge. Adding dx to rect.left joins the two.
        RECT rect{};
        GetWindowRect(which, &rect);
        return POINT{static_cast<int16_t>(rect.left + dx),
                     static_cast<int16_t>((rect.top + rect.bottom) / 2)};
    }
    controls::ScrollLayout Parts(HWND which) const
    {
        // Lays the bar out for the position it has now. The result is a copy, so its thumb goes
        // stale once the range or position changes and has to be asked for again.
        const controls::Control* record = controls::Find(which);
        return controls::LayOutScrollBar(*record, record->position);
    }
    // Press at dx, hold for `hold` ms, release; then let everything settle.
    void Click(HWND which, int dx, uint64_t hold = 10)
    {
        // The steps are set 10 ms ahead of the simulated clock, and the run goes on for 10 ms
        // after the release so that SB_ENDSCROLL has arrived. The default hold of 10 ms is far
        // below the 400 ms repeat delay, so a plain click gives one code.
        const POINT p = On(which, dx);
        const uint64_t at = headless::Elapsed() + 10;
        headless::Script({headless::MoveTo(at, p.x, p.y), headless::Press(at, 1),
                          headless::Release(at + hold, 1)});
        headless::RunUntil(at + hold + 10);
    }

    HWND dialog = 0;
    HWND bar = 0;
};

TEST_F(ScrollBarTest, RangeAndPositionAreClamped)
{
    struct Case {
        const char* what;
        int minimum, maximum;  // SetScrollRange first (skipped when minimum is -99)
        int set;               // then SetScrollPos
        int old;               // what SetScrollPos gives back
        int position;          // GetScrollPos afterwards
        int gotMinimum, gotMaximum;
    };
    // The second call's old value shows what the range call did. With 6 to 9, the 5 is raised to
    // 6, so setting 8 returns 6. With 5 to 2 the range becomes 5 to 5, so setting 4 leaves 5. With
    // -20 to -10, the 5 drops to -10 before -15 is set.
    const Case cases[] = {
        {"inside", -99, 0, 7, 5, 7, 0, 10},
        {"above the range", -99, 0, 25, 5, 10, 0, 10},
        {"below the range", -99, 0, -3, 5, 0, 0, 10},
        {"a new range moves the position into it", 6, 9, 8, 6, 8, 6, 9},
        {"a maximum below the minimum is the minimum", 5, 2, 4, 5, 5, 5, 5},
        {"negative ranges", -20, -10, -15, -10, -15, -20, -10},
    };
    for (const Case& c : cases) {
        // Each case starts again from 0 to 10 at 5, or the old value it expects would depend on
        // the case before it.
        SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
        SetScrollPos(bar, SB_CTL, 5, FALSE);
        if (c.minimum != -99) SetScrollRange(bar, SB_CTL, c.minimum, c.maximum, TRUE);
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, c.set, TRUE), c.old) << c.what;
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.position) << c.what;
        // 99 is not an expected result, so a bound that GetScrollRange failed to write would show
        // up.
        int minimum = 99, maximum = 99;
        GetScrollRange(bar, SB_CTL, &minimum, &maximum);
        EXPECT_EQ(minimum, c.gotMinimum) << c.what;
        EXPECT_EQ(maximum, c.gotMaximum) << c.what;
    }
    EXPECT_TRUE(scrolls.empty()) << "setting the bar tells nobody";

    // Only SB_CTL on a scroll bar control counts.
    EXPECT_EQ(SetScrollPos(bar, 0, 3, TRUE), 0);
    // -15 is what the last row of the table left. The call with bar type 0 returned 0 and changed
    // nothing.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), -15);
    const HWND ok = GetDlgItem(dialog, IDOK);
    EXPECT_EQ(SetScrollPos(ok, SB_CTL, 3, TRUE), 0);
    EXPECT_EQ(GetScrollPos(ok, SB_CTL), 0);
    int minimum = 99, maximum = 99;
    GetScrollRange(ok, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
    GetScrollRange(bar, SB_CTL, nullptr, nullptr);  // no place to put them: no crash
}

TEST_F(ScrollBarTest, ANewBarHasAnEmptyRange)
{
    const HWND other = GetDlgItem(dialog, FocusBar);
    int minimum = 99, maximum = 99;
    GetScrollRange(other, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
    // The return value is the old position, 0, and the 4 is then clamped to the range 0 to 0.
    EXPECT_EQ(SetScrollPos(other, SB_CTL, 4, TRUE), 0);
    EXPECT_EQ(GetScrollPos(other, SB_CTL), 0);
    EXPECT_EQ(Parts(other).thumbWidth, 0) << "no thumb on an empty range";
}

TEST_F(ScrollBarTest, ClicksSendTheirCodeThenEndScroll)
{
    // One layout serves all the cases because the bar stays at 5: apply is off, so BarsProc
    // doesn't move it.
    const controls::ScrollLayout parts = Parts(bar);
    ASSERT_GT(parts.thumbWidth, 0);
    // The trough case presses 2 pixels in from troughLeft. The gap must be wide enough for that
    // point to miss the thumb.
    ASSERT_GT(parts.thumbLeft - parts.troughLeft, 4);
    // The right arrow starts where the trough ends, so the end of the trough plus one arrow is the
    // full width of the bar.
    const int width = parts.troughRight + parts.arrow;
    struct Case {
        const char* what;
        int dx;
        std::vector<WPARAM> codes;
    };
    const Case cases[] = {
        {"left arrow", parts.arrow / 2, {SB_LINEUP, SB_ENDSCROLL}},
        {"right arrow", width - parts.arrow / 2, {SB_LINEDOWN, SB_ENDSCROLL}},
        {"trough left of the thumb", parts.troughLeft + 2, {SB_PAGEUP, SB_ENDSCROLL}},
        {"trough right of the thumb", parts.troughRight - 2, {SB_PAGEDOWN, SB_ENDSCROLL}},
        {"the thumb, not moved",
         parts.thumbLeft + parts.thumbWidth / 2,
         {SB_THUMBPOSITION, SB_ENDSCROLL}},
    };
    for (const Case& c : cases) {
        scrolls.clear();
        Click(bar, c.dx);
        EXPECT_EQ(Codes(), c.codes) << c.what;
        for (const Scroll& s : scrolls) {
            EXPECT_EQ(s.bar, bar) << c.what;
            // Of these codes SB_THUMBPOSITION alone carries a position, here the unchanged 5. The
            // others, SB_ENDSCROLL included, carry 0.
            EXPECT_EQ(s.position, s.code == SB_THUMBPOSITION ? 5 : 0) << c.what;
        }
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5) << c.what << ": the bar does not move itself";
    }
    EXPECT_EQ(GetFocus() == bar, false) << "a bar without a tab stop takes no focus";

    // An empty range has no thumb: the trough does nothing, the arrows still report.
    SetScrollRange(bar, SB_CTL, 3, 3, TRUE);
    scrolls.clear();
    Click(bar, width / 2);
    EXPECT_TRUE(scrolls.empty());
    // The arrows don't depend on the range, so the layout measured before the range changed still
    // gives the right point.
    Click(bar, parts.arrow / 2);
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEUP, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, HoldingRepeatsAfterTheDelay)
{
    const int arrow = Parts(bar).arrow;
    // The number of lines follows from the hold. 390 ms ends before the first repeat: 1. 410 ms
    // takes in the one at 400: 2. 620 ms takes in the press and those at 400, 450, 500, 550 and
    // 600: 6.
    struct Case {
        uint64_t hold;
        size_t lines;  // SB_LINEDOWN before SB_ENDSCROLL
    };
    // Once at the press, after 400 ms again, then every 50 ms.
    for (const Case& c : {Case{390, 1}, Case{410, 2}, Case{620, 6}}) {
        scrolls.clear();
        Click(bar, Parts(bar).troughRight + arrow / 2, c.hold);
        ASSERT_FALSE(scrolls.empty());
        EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL) << c.hold;
        // One is taken off for the closing SB_ENDSCROLL. The ASSERT above has to come first, since
        // back() needs an element and size() - 1 would wrap round on an empty record.
        EXPECT_EQ(scrolls.size() - 1, c.lines) << c.hold;
        for (size_t i = 0; i + 1 < scrolls.size(); ++i) EXPECT_EQ(scrolls[i].code, SB_LINEDOWN);
    }
}

TEST_F(ScrollBarTest, HeldTroughStopsWhenTheThumbReachesThePointer)
{
    // The bar doesn't move itself, so without the parent's step at each SB_PAGEDOWN the thumb
    // would never come nearer to the pointer.
    apply = true;
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    const controls::ScrollLayout parts = Parts(bar);
    // A thumb that covers this point starts at or before it, so its right edge is at least one
    // pixel short of the trough's end. That separates stopping at the pointer from stopping at the
    // maximum.
    const int target = parts.troughRight - parts.thumbWidth - 1;  // well short of the end
    // Ten seconds allow over 190 repeats at 50 ms, while 100 steps of one would reach the maximum.
    // The hold is therefore not what keeps the position below 100.
    Click(bar, target, 10000);
    const int position = GetScrollPos(bar, SB_CTL);
    EXPECT_GT(position, 50);
    EXPECT_LT(position, 100) << "the repeat went on past the pointer";
    // Laid out again because the thumb has moved. The two checks say that the pointer lies in the
    // half-open span from thumbLeft to thumbLeft + thumbWidth.
    const controls::ScrollLayout now = Parts(bar);
    EXPECT_LE(now.thumbLeft, target);
    EXPECT_GT(now.thumbLeft + now.thumbWidth, target);
    EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition)
{
    const controls::ScrollLayout parts = Parts(bar);
    // A reference to the live record, not a copy, so trackPosition can be read halfway through the
    // drag.
    const controls::Control& record = *controls::Find(bar);
    // The thumb is held at its middle and keeps that offset from the pointer. A move of 12
    // therefore puts its left edge at thumbLeft + 12, which is what the expected positions are
    // worked out from.
    const int grab = parts.thumbLeft + parts.thumbWidth / 2;
    const POINT start = On(bar, grab);
    const uint64_t at = headless::Elapsed() + 10;
    const int moves[] = {12, 25, 400};  // the last goes past the end of the trough
    std::vector<Step> steps{headless::MoveTo(at, start.x, start.y), headless::Press(at, 1)};
    // The moves fall at 10, 20 and 30 ms after the press and the release at 100. A run to 25 ms
    // thus stops after the second move with the button still down.
    for (size_t i = 0; i < std::size(moves); ++i) {
        steps.push_back(
            headless::MoveTo(at + 10 * (i + 1), static_cast<int16_t>(start.x + moves[i]), start.y));
    }
    steps.push_back(headless::Release(at + 100, 1));
    headless::Script(steps);

    headless::RunUntil(at + 25);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5) << "the position stays while dragging";
    EXPECT_EQ(record.trackPosition, controls::ScrollPositionAt(record, parts.thumbLeft + 25));
    headless::RunUntil(at + 200);

    std::vector<int> tracked;
    for (const Scroll& s : scrolls) {
        if (s.code == SB_THUMBTRACK) tracked.push_back(s.position);
        // Still 5 even when SB_THUMBPOSITION comes: the control reports the new position and
        // leaves it to the parent to set it.
        EXPECT_EQ(s.posThen, 5);
    }
    const std::vector<int> expected{controls::ScrollPositionAt(record, parts.thumbLeft + 12),
                                    controls::ScrollPositionAt(record, parts.thumbLeft + 25), 10};
    EXPECT_EQ(tracked, expected);
    // Keeps the comparison above from passing on equal values: the thumb has left 5 after 12
    // pixels and gone further after 25.
    EXPECT_LT(expected[0], expected[1]);
    EXPECT_GT(expected[0], 5);
    ASSERT_GE(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[scrolls.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls[scrolls.size() - 2].position, 10);
    EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
    EXPECT_EQ(scrolls.back().position, 0);
}

TEST_F(ScrollBarTest, KeysOnAFocusedBar)
{
    // Through the modal loop, so that the dialog's own keys are in the way.
    const HWND focusBar = GetDlgItem(dialog, FocusBar);
    SetScrollRange(focusBar, SB_CTL, 0, 10, FALSE);
    struct Case {
        WPARAM key;
        WPARAM code;
    };
    const Case cases[] = {{VK_LEFT, SB_LINEUP},   {VK_UP, SB_LINEUP}, {VK_RIGHT, SB_LINEDOWN},
                          {VK_DOWN, SB_LINEDOWN}, {VK_HOME, SB_TOP},  {VK_END, SB_BOTTOM}};
    // Keys go down 10 ms apart and come up 5 ms later, so no two overlap or are held long enough
    // to repeat. Escape comes last to end the modal loop, or RunModal would not return.
    uint64_t at = headless::Elapsed() + 10;
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back(headless::KeyDown(at, c.key));
        steps.push_back(headless::KeyUp(at + 5, c.key));
        at += 10;
    }
    steps.push_back(headless::KeyDown(at, VK_ESCAPE));
    headless::Script(steps);
    // With lParam nonzero, WM_NEXTDLGCTL takes the handle in wParam as the control to focus. The
    // script is already queued, but it doesn't run until RunModal starts the loop.
    SendMessage(dialog, WM_NEXTDLGCTL, focusBar, 1);
    ASSERT_EQ(GetFocus(), focusBar);
    EXPECT_EQ(dialog::RunModal(dialog, 0), IDCANCEL);

    std::vector<WPARAM> expected;
    for (const Case& c : cases) {
        // One key press gives the same pair as one click: its code, then SB_ENDSCROLL.
        expected.push_back(c.code);
        expected.push_back(SB_ENDSCROLL);
    }
    EXPECT_EQ(Codes(), expected);
    for (const Scroll& s : scrolls) EXPECT_EQ(s.bar, focusBar);
}

TEST_F(ScrollBarTest, TabReachesABarWithATabStopAndAClickFocusesIt)
{
    const HWND focusBar = GetDlgItem(dialog, FocusBar);
    SetScrollRange(focusBar, SB_CTL, 0, 10, FALSE);
    SetFocus(GetDlgItem(dialog, IDOK));
    const uint64_t at = headless::Elapsed() + 10;
    headless::Script({headless::KeyDown(at, VK_TAB), headless::KeyUp(at, VK_TAB)});
    HWND afterTab = 0;
    // The callback runs inside the modal loop, 5 ms after Tab. It reads the focus before
    // EndDialog, while the dialog is still there to hold it, and then lets RunModal return.
    headless::Snapshots({at + 5}, [&](uint64_t) {
        afterTab = GetFocus();
        EndDialog(dialog, IDOK);
    });
    dialog::RunModal(dialog, 0);
    EXPECT_EQ(afterTab, focusBar) << "the plain bar is no tab stop";

    // The first dialog has been ended, so the click needs a new one. Its bars are new controls
    // too: the handle has to be fetched and the range set again.
    dialog = dialog::Create(Layout, 0, BarsProc, 0);
    const HWND again = GetDlgItem(dialog, FocusBar);
    SetScrollRange(again, SB_CTL, 0, 10, FALSE);
    SetFocus(GetDlgItem(dialog, IDOK));
    Click(again, Parts(again).arrow / 2);
    EXPECT_EQ(GetFocus(), again);
}

TEST_F(ScrollBarTest, DisabledBarTakesNoInput)
{
    EnableWindow(bar, FALSE);
    Click(bar, Parts(bar).arrow / 2);
    EXPECT_TRUE(scrolls.empty());
    // The same click after enabling proves that the point does hit the arrow, so the silence
    // before it came from the disabled state and not from a miss.
    EnableWindow(bar, TRUE);
    Click(bar, Parts(bar).arrow / 2);
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEUP, SB_ENDSCROLL}));
}

}  // namespace
