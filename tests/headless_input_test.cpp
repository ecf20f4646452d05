// The headless backend: when scripted input arrives, where the virtual cursor
// goes, when snapshots are taken, and when a session ends.
#include <gtest/gtest.h>

#include "platform/windows/timers.h"
#include "tests/window_fixture.h"

namespace {

using namespace window_fixture;
using Kind = InputEvent::Kind;

// Runs the headless backend on a virtual clock, where waiting moves the tick count forward without
// real time passing. Scripted events, snapshots and the end of a session are given as offsets from
// Start, while a wait's deadline is an absolute tick. Some tests ask the backend for input
// directly; others go through GetMessage or RunUntil, so that timers and window messages take
// part.
class HeadlessInputTest : public WindowTest {
protected:
    // Asks the backend directly, as the queue does.
    static std::optional<InputEvent> Wait(std::optional<DWORD> deadline)
    {
        // An empty result means the deadline came first. Without a deadline the wait runs on to
        // the next event, and to Quit once the script is used up.
        return headless::Ops().waitForInput(deadline);
    }
};

TEST_F(HeadlessInputTest, ScriptedEventsArriveAtTheirMomentsInOrder)
{
    headless::Script({headless::KeyDown(5, 'B'), headless::KeyDown(12, 'D')});
    // A second call adds to the script and is merged by moment: A at 0 comes out ahead of B
    // although it was scripted later, and C follows B at the same moment.
    headless::Script({headless::KeyDown(0, 'A'), headless::KeyDown(5, 'C')});  // after B at 5
    std::vector<std::pair<uint64_t, WPARAM>> got;
    while (const std::optional<InputEvent> e = Wait(std::nullopt)) {
        if (e->kind == Kind::Quit) break;
        got.emplace_back(headless::Elapsed(), e->key);
    }
    EXPECT_EQ(got,
              (std::vector<std::pair<uint64_t, WPARAM>>{{0, 'A'}, {5, 'B'}, {5, 'C'}, {12, 'D'}}));
    // Quit comes without moving the clock past the last event.
    EXPECT_EQ(GetTickCount(), Start + 12);
}

TEST_F(HeadlessInputTest, DeadlineBeforeTheNextEventMovesTheClockOnlyThatFar)
{
    headless::Script(headless::KeyDown(20, 'A'));
    EXPECT_FALSE(Wait(Start + 7).has_value());
    EXPECT_EQ(headless::Elapsed(), 7u);
    EXPECT_FALSE(Wait(Start + 7).has_value());  // a poll: the clock stands still
    EXPECT_EQ(headless::Elapsed(), 7u);
    const std::optional<InputEvent> e = Wait(Start + 20);  // an event at the deadline comes first
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->key, 'A');
    EXPECT_EQ(headless::Elapsed(), 20u);
}

TEST_F(HeadlessInputTest, CursorFollowsAbsoluteAndRelativeMovesWithinTheScreen)
{
    headless::PlaceCursor(10, 10);
    // From 10,10 the first move gives 15,7. Adding 100 to 300,150 overshoots both edges and stops
    // at the last pixel, the press reports the position it finds, and moving by -500 stops at 0.
    headless::Script({headless::MoveBy(1, 5, -3), headless::MoveTo(2, 300, 150),
                      headless::MoveBy(3, 100, 100), headless::Press(4, 1),
                      headless::MoveBy(5, -500, 0)});
    std::vector<std::pair<int, int>> positions;
    while (const std::optional<InputEvent> e = Wait(std::nullopt)) {
        if (e->kind == Kind::Quit) break;
        positions.emplace_back(e->x, e->y);
    }
    EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{15, 7},
                                                           {300, 150},
                                                           {Width - 1, Height - 1},
                                                           {Width - 1, Height - 1},
                                                           {0, Height - 1}}));
    const POINT p = headless::Ops().cursorPos();
    EXPECT_EQ(p.x, 0);
}

TEST_F(HeadlessInputTest, MovingTheCursorReportsAMoveOnlyWhenItMoves)
{
    // The clock already stands at Start, so waiting until Start is a poll: it shows what is
    // pending without letting time pass.
    SetCursorPos(Width / 2, Height / 2);  // where it already is
    EXPECT_FALSE(Wait(Start).has_value());
    SetCursorPos(1000, 3);
    const std::optional<InputEvent> e = Wait(Start);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->kind, Kind::MouseMove);
    EXPECT_EQ(e->x, Width - 1);
    EXPECT_EQ(e->y, 3);
}

TEST_F(HeadlessInputTest, SnapshotSeesEverythingDueUpToItsMoment)
{
    const HWND window = Popup(0, 0, 10, 10);
    SetTimer(window, 1, 4, nullptr);
    std::vector<std::pair<uint64_t, size_t>> snapshots;  // moment, timers handled by then
    // Moments may be given in any order and are taken in rising order. The 4 ms timer is due at 4
    // and 8, so the snapshot at 8 must already count two messages, and the one at 9 still two.
    headless::Snapshots({9, 8, 0}, [&](uint64_t moment) {
        EXPECT_EQ(GetTickCount(), Start + moment);
        snapshots.emplace_back(moment, MessagesOf(window, {WM_TIMER}).size());
    });
    // The session ends at the moment of the last snapshot, which must still be taken.
    headless::EndAt(9);
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    EXPECT_EQ(snapshots, (std::vector<std::pair<uint64_t, size_t>>{{0, 0}, {8, 2}, {9, 2}}));
    // The start-up (creation, erase, paint) was all handled before the first one.
    EXPECT_EQ(GetTickCount(), Start + 9);
}

TEST_F(HeadlessInputTest, InputAtASnapshotMomentIsHandledBeforeIt)
{
    const HWND window = Popup(0, 0, 10, 10);
    headless::Script(headless::KeyDown(30, 'K'));
    // A count one key press cannot give, so a snapshot that was never taken fails the check.
    size_t keysAtSnapshot = 99;
    headless::Snapshots(
        {30}, [&](uint64_t) { keysAtSnapshot = MessagesOf(window, {WM_KEYDOWN}).size(); });
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    EXPECT_EQ(keysAtSnapshot, 1u);
}

TEST_F(HeadlessInputTest, PresentsBeforeEveryWaitAndRecordsSaverMode)
{
    const HWND window = Popup(0, 0, 10, 10);
    SetTimer(window, 1, 1, nullptr);
    // A 1 ms timer up to 5 gives five waits that end in a timer, and one more that ends the run:
    // six presents.
    headless::RunUntil(5);
    // Before the wait for each timer, and before the last wait.
    EXPECT_EQ(headless::PresentCount(), 6);
    EXPECT_FALSE(headless::SaverMode());
    headless::Ops().setSaverMode(true);
    EXPECT_TRUE(headless::SaverMode());
}

TEST_F(HeadlessInputTest, RunUntilKeepsTheTimingOfSeparateCalls)
{
    const HWND window = Popup(0, 0, 10, 10);
    SetTimer(window, 1, 3, nullptr);
    // Offsets count from Start, not from the call before, so the last call ends at 10. Stopping at
    // 2, within a period, must not restart the timer, which would then fire at 5 instead of 3;
    // stopping at 3 must neither lose nor repeat that tick.
    for (uint64_t offset : {0, 2, 3, 10}) headless::RunUntil(offset);
    std::vector<DWORD> times;
    for (const Seen& s : Only(WM_TIMER)) times.push_back(s.time - Start);
    EXPECT_EQ(times, (std::vector<DWORD>{3, 6, 9}));
    EXPECT_EQ(headless::Elapsed(), 10u);
}

}  // namespace
