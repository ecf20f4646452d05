// The queue: the order of its sources, timers under the virtual clock, input
// routing (keys, the mouse, capture, double clicks, disabled windows), the
// modal loop and the end of a session.
#include <gtest/gtest.h>

#include "platform/display_frame.h"
#include "platform/windows/timers.h"
#include "platform/windows/window.h"
#include "tests/window_fixture.h"

namespace {

using namespace window_fixture;

// The tests take messages by hand, through a modal loop, or with headless::RunUntil. Time is
// virtual: it goes forward to the next thing due when the queue has nothing else, so expected tick
// counts are exact.
class MessageQueueTest : public WindowTest {
protected:
    // Takes the next message without dispatching it. When nothing is waiting, this is what moves
    // the clock. The end of a session is not reported apart: the caller gets WM_QUIT in the
    // message.
    static MSG Take()
    {
        MSG msg{};
        GetMessage(&msg, 0, 0, 0);
        return msg;
    }
    // Takes and dispatches one message.
    static MSG Handle()
    {
        MSG msg = Take();
        DispatchMessage(&msg);
        return msg;
    }
    // The messages the queue gives until the virtual clock passes `offset`.
    static std::vector<MSG> TakenUntil(uint64_t offset)
    {
        // The snapshot at the offset sets done, which the loop reads by reference and then ends.
        // Messages due exactly at the offset are still included, as the timer test below shows
        // with its two ticks at 15.
        std::vector<MSG> taken;
        bool done = false;
        headless::Snapshots({offset}, [&done](uint64_t) { done = true; });
        modal::Run(0, done, [&taken](MSG& msg) {
            taken.push_back(msg);
            // False lets the loop dispatch the message as usual, so recording it changes nothing
            // for the windows.
            return false;
        });
        return taken;
    }
};

// ---- Order and the end ------------------------------------------------------------

TEST_F(MessageQueueTest, PostedBeforeInputBeforePaintBeforeTimers)
{
    const HWND window = Popup(0, 0, 100, 100);
    // Takes the messages that creating the window left, so they do not mix with the order checked
    // below.
    Drain();
    // The timer comes due at 10 together with both keys, so that the order of the sources decides
    // and not the time.
    SetTimer(window, 9, 10, nullptr);
    headless::Script({headless::KeyDown(10, 'A'), headless::KeyDown(10, 'B')});
    // The clock goes to 10 for the first key; then everything is due at once.
    const MSG first = Take();
    // Even this first message shows the order, since the timer is due at the same moment and
    // waits.
    EXPECT_EQ(first.message, WM_KEYDOWN);
    EXPECT_EQ(first.time, Start + 10);
    // Posted after the second key was due, yet handled before it; a queue ordered by arrival would
    // fail here.
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 2, 0, 0);
    InvalidateRect(window, nullptr, TRUE);
    std::vector<UINT> order;
    for (int i = 0; i < 6; ++i) order.push_back(Handle().message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_ERASEBKGND,
                                        WM_PAINT, WM_TIMER}));
    EXPECT_EQ(GetTickCount(), Start + 10);  // handling took no time
}

TEST_F(MessageQueueTest, QuitMessageEndsTheLoopWithItsCode)
{
    PostMessage(0, WM_USER, 0, 0);
    // Quitting does not overtake what was posted before: WM_USER is still delivered, and then
    // GetMessage returns FALSE with the code 3 in wParam.
    PostQuitMessage(3);
    MSG msg{};
    EXPECT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(MessageQueueTest, SessionWithNothingLeftEndsAndDestroysTheWindows)
{
    const HWND a = Popup(0, 0, 100, 100);
    const HWND b = Popup(0, 0, 100, 100, a);
    // One key and no timer: after it nothing can happen any more, so GetMessage ends the session
    // itself, with code 0, where it would otherwise wait forever.
    headless::Script(headless::KeyDown(50, VK_ESCAPE));
    MSG msg{};
    int taken = 0;
    while (GetMessage(&msg, 0, 0, 0)) {
        DispatchMessage(&msg);
        ++taken;
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    // The first window owns the second and both go at the end; the owner must still be told
    // exactly once.
    EXPECT_EQ(MessagesOf(a, {WM_DESTROY}).size(), 1u);
    EXPECT_EQ(GetTickCount(), Start + 50);  // the clock stopped at the last thing that happened
    EXPECT_GT(taken, 0);
}

TEST_F(MessageQueueTest, EndOffsetEndsASessionThatWouldRunForever)
{
    const HWND window = Popup(0, 0, 100, 100);
    SetTimer(window, 1, 7, nullptr);
    // A repeating timer alone would keep the session going without end, so the offset is what lets
    // this loop finish.
    headless::EndAt(100);
    MSG msg{};
    int timers = 0;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (msg.message == WM_TIMER) ++timers;
        DispatchMessage(&msg);
    }
    EXPECT_EQ(timers, 14);  // 7, 14, ..., 98
    // The last tick was at 98, but the clock goes on to the end offset itself.
    EXPECT_EQ(GetTickCount(), Start + 100);
    EXPECT_FALSE(IsWindow(window));
}

// ---- Timers ---------------------------------------------------------------------------

TEST_F(MessageQueueTest, TimersFollowTheVirtualClock)
{
    const HWND window = Popup(0, 0, 100, 100);
    SetTimer(window, 1, 3, nullptr);
    SetTimer(window, 2, 5, nullptr);
    std::vector<std::pair<DWORD, WPARAM>> got;
    for (const MSG& m : TakenUntil(15)) {
        // Keeps the time since the start and the timer's id. Paint messages from the new window
        // are passed over.
        if (m.message == WM_TIMER) got.emplace_back(m.time - Start, m.wParam);
    }
    // Ties go to the timer set first.
    EXPECT_EQ(got, (std::vector<std::pair<DWORD, WPARAM>>{
                       {3, 1}, {5, 2}, {6, 1}, {9, 1}, {10, 2}, {12, 1}, {15, 1}, {15, 2}}));
    EXPECT_EQ(GetTickCount(), Start + 15);
}

TEST_F(MessageQueueTest, TimersRunAcrossTheWrapOfTheTickCount)
{
    // Starts 16 ticks before the count wraps to 0. The third tick, at 18, therefore has the time
    // 2, and the sixth, at 36, has the time 20.
    headless::Open(Width, Height, display::DeviceKind::Palette, 0xFFFFFFF0u);
    // The layer was opened anew, so the class has to be registered again before Popup can use it.
    Register("Plain", 0, 0);
    const HWND window = Popup(0, 0, 10, 10);
    SetTimer(window, 1, 6, nullptr);
    std::vector<DWORD> times;
    for (const MSG& m : TakenUntil(40)) {
        if (m.message == WM_TIMER) times.push_back(m.time);
    }
    EXPECT_EQ(times, (std::vector<DWORD>{0xFFFFFFF6u, 0xFFFFFFFCu, 2, 8, 14, 20}));
}

// A deferral made at the first WM_TIMER: honoured, the next comes at the first
// moment of the timer's rhythm at or after the deferral, across the wrap too;
// not honoured, or deferring to a moment passed, nothing changes.
TEST_F(MessageQueueTest, DeferredTimerSkipsToItsRhythmAtOrAfterTheMoment)
{
    struct Case {
        DWORD start;
        bool honoured;
        DWORD until;               // after the start
        std::vector<DWORD> times;  // after the start
    };
    // With a period of 6, deferring to 20 skips to 24, while 18 is itself on the rhythm and is
    // used. Deferring to 3 at the tick of 6 changes nothing. In the last case 26 lies past the
    // wrap at 16, and the next tick is still 30.
    const Case cases[] = {
        {Start, true, 20, {6, 24, 30}},        {Start, true, 18, {6, 18, 24, 30}},
        {Start, true, 3, {6, 12, 18, 24, 30}}, {Start, false, 20, {6, 12, 18, 24, 30}},
        {0xFFFFFFF0u, true, 26, {6, 30}},
    };
    for (const Case& c : cases) {
        // The last argument says whether this layer honours deferrals; the same requests are made
        // either way.
        headless::Open(Width, Height, display::DeviceKind::Palette, c.start, c.honoured);
        Register("Plain", 0, 0);
        const HWND window = Popup(0, 0, 10, 10);
        SetTimer(window, 1, 6, nullptr);
        std::vector<DWORD> times;
        bool done = false;
        // 33 lies between the ticks at 30 and 36, so each case ends after the tick at 30.
        headless::Snapshots({33}, [&done](uint64_t) { done = true; });
        modal::Run(0, done, [&](MSG& msg) {
            if (msg.message != WM_TIMER) return false;
            // The list is still empty at the first tick, so the deferral is asked for once and
            // before that tick is recorded.
            if (times.empty()) {
                // TRUE is expected also where the deferral is not honoured; a caller cannot learn
                // from the result whether ticks will be skipped.
                EXPECT_TRUE(DeferTimer(window, 1, c.start + c.until));
            }
            // Unsigned subtraction gives the distance from the start even when the tick count has
            // wrapped in between.
            times.push_back(msg.time - c.start);
            return false;
        });
        EXPECT_EQ(times, c.times) << "deferred to " << c.until
                                  << (c.honoured ? "" : ", not honoured");
    }
}

// Kept outside the test because the timer takes a plain function, which has nowhere of its own to
// keep a count. The test sets the count back to 0 before it starts.
int callbackCalls = 0;
HWND callbackWindow = 0;
void CountingCallback(HWND window, UINT message, UINT id, DWORD)
{
    if (message == WM_TIMER && id == 4) ++callbackCalls;
    callbackWindow = window;
}

TEST_F(MessageQueueTest, TimerWithCallbackIsDispatchedToIt)
{
    callbackCalls = 0;
    const HWND window = Popup(0, 0, 10, 10);
    SetTimer(window, 4, 10, CountingCallback);
    seen.clear();
    // Ticks at 10, 20 and 30 make three calls. The window's own procedure must record no WM_TIMER,
    // as the callback takes its place.
    headless::RunUntil(30);
    EXPECT_EQ(callbackCalls, 3);
    EXPECT_EQ(callbackWindow, window);
    EXPECT_TRUE(MessagesOf(window, {WM_TIMER}).empty());
}

// ---- Keys -------------------------------------------------------------------------------

TEST_F(MessageQueueTest, KeysGoToTheFocus)
{
    const HWND dialog = Popup(0, 0, 100, 100);
    const HWND edit = Child(dialog, 1, 0, 0, 50, 10);
    // The child gets the focus, not the dialog around it, so a key sent to the active window
    // instead would show up in the wrong list.
    SetFocus(edit);
    Drain();
    seen.clear();
    headless::Script({headless::KeyDown(1, 'Q'), headless::KeyUp(2, 'Q')});
    // The character is a step of its own. The list below holds a single WM_CHAR, so pressing Q did
    // not add another one.
    headless::Script(headless::Text(3, "q"));
    headless::Script({headless::KeyDown(4, VK_F1, true), headless::KeyUp(5, VK_F1, true)});
    headless::RunUntil(5);
    const std::vector<UINT> kinds{WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP};
    EXPECT_EQ(MessagesOf(edit, kinds),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP}));
    EXPECT_TRUE(MessagesOf(dialog, kinds).empty());
    std::vector<Seen> keys;
    for (const Seen& s : seen) {
        // Keeps the whole entries, since the kinds alone do not show wParam and the flag bits in
        // lParam.
        if (std::find(kinds.begin(), kinds.end(), s.message) != kinds.end()) keys.push_back(s);
    }
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].wParam, 'Q');
    // Bit 29 of lParam says that Alt was held during the key.
    EXPECT_EQ(keys[0].lParam & (1 << 29), 0);
    // Bits 30 and 31 together give 3. The cast to an unsigned type keeps the shift from copying
    // the sign bit down.
    EXPECT_EQ(static_cast<DWORD>(keys[1].lParam) >> 30, 3u);  // was down, goes up
    EXPECT_EQ(keys[2].wParam, 'q');
    EXPECT_EQ(keys[3].wParam, VK_F1);
    EXPECT_NE(keys[3].lParam & (1 << 29), 0);  // Alt held
}

// ---- The display's close request ----------------------------------------------------

TEST_F(MessageQueueTest, CloseRequestGoesToTheRootOwnerAndByDefaultClosesTheActiveWindow)
{
    struct Case {
        const char* what;
        bool ownedDialog;   // a second window, owned by the first, is active (and disables it)
        bool ownerTakesIt;  // the first window's procedure answers the request itself
        // The value for the second window is not read in the case that has just one.
        bool firstStays, secondStays;
    };
    const Case cases[] = {
        {"one window: it closes", false, false, false, true},
        {"an owned dialog active: only it closes, as its system menu's Close would", true, false,
         true, false},
        {"the owner takes the request: nothing closes", true, true, true, true},
    };
    for (const Case& c : cases) {
        // Opens everything afresh, so that windows left by one case do not receive the request of
        // the next.
        SetUp();
        const HWND first = Popup(10, 20, 100, 50);
        const HWND second = c.ownedDialog ? Popup(20, 30, 40, 40, first) : 0;
        // Puts the owner in the state it has while a modal dialog runs, so the request has to
        // reach a disabled window.
        if (second != 0) EnableWindow(first, FALSE);
        react = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Returning 0 answers the message in place of the default handling, which is what
            // would close the active window. An empty result lets the default run.
            if (c.ownerTakesIt && window == first && message == WM_DISPLAYCLOSE) return 0;
            return std::nullopt;
        };
        Drain();
        seen.clear();
        headless::Script(headless::CloseRequest(1));
        headless::RunUntil(1);
        const std::vector<Seen> requests = Only(WM_DISPLAYCLOSE);
        ASSERT_EQ(requests.size(), 1u) << c.what;
        // The owner is told even when its dialog is the active window; which window then closes is
        // left to the handling of the message.
        EXPECT_EQ(requests[0].window, first) << c.what;
        EXPECT_EQ(IsWindow(first) != FALSE, c.firstStays) << c.what;
        if (second != 0) {
            EXPECT_EQ(IsWindow(second) != FALSE, c.secondStays) << c.what;
        }
    }
    SetUp();
    headless::Script(headless::CloseRequest(1));
    // RunUntil returns true because the session still goes on; a request taken as the end of the
    // program would make it false.
    EXPECT_TRUE(headless::RunUntil(1)) << "with no window at all it is dropped, and ends nothing";
}

// ---- What the desktop does to one window -------------------------------------------

TEST_F(MessageQueueTest, ARequestNamingAWindowIsThatWindowsCloseBox)
{
    struct Case {
        const char* what;
        int named;  // 0 the owner, 1 the owned dialog, 2 a window that is gone, 3 an id never made
        bool firstStays, secondStays;
    };
    const Case cases[] = {
        {"the owned dialog's: only it closes", 1, true, false},
        {"its disabled owner's: nothing closes, as its close box takes no click", 0, true, true},
        {"a window that has gone: nothing", 2, true, true},
        {"an id no window had: nothing", 3, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        const HWND first = Popup(10, 20, 100, 50);
        const HWND second = Popup(20, 30, 40, 40, first);
        EnableWindow(first, FALSE);
        const HWND gone = Popup(200, 10, 40, 40);
        // The serial is read before the window is destroyed, as its handle no longer names
        // anything afterwards.
        const uint32_t goneId = window_table::SerialOf(gone);
        DestroyWindow(gone);
        // In the order of the named numbers, so a case picks its id by index.
        const uint32_t ids[] = {window_table::SerialOf(first), window_table::SerialOf(second),
                                goneId, 999999};
        Drain();
        seen.clear();
        // With an id the request concerns that one window and behaves like a click on its close
        // box. It does not become WM_DISPLAYCLOSE, which the request without an id sends to the
        // root owner.
        headless::Script(headless::CloseRequest(1, ids[c.named]));
        headless::RunUntil(1);
        EXPECT_TRUE(Only(WM_DISPLAYCLOSE).empty()) << c.what << ": not the program's close";
        // The owner is disabled in each case, so it stays even when it is the one named, and a
        // stale id must not fall back to a living window.
        EXPECT_EQ(IsWindow(first) != FALSE, c.firstStays) << c.what;
        EXPECT_EQ(IsWindow(second) != FALSE, c.secondStays) << c.what;
    }
}

TEST_F(MessageQueueTest, AWindowMovedByTheDesktopIsMovedHereAndTakesItsClicksThere)
{
    const HWND window = Popup(10, 20, 100, 50);
    Drain();
    seen.clear();
    const uint32_t id = window_table::SerialOf(window);
    // The click at 160, 130 lies outside the old place, which ended at 110, 70. Inside the moved
    // window it is 160 - 150 = 10 and 130 - 120 = 10, the client position checked below.
    headless::Script({headless::WindowMoved(1, id, 150, 120), headless::MoveTo(2, 160, 130),
                      headless::Press(2, 1), headless::Release(3, 1),
                      headless::WindowMoved(4, 999999, 0, 0)});
    headless::RunUntil(5);
    RECT place{};
    GetWindowRect(window, &place);
    EXPECT_EQ(place.left, 150);
    EXPECT_EQ(place.top, 120);
    EXPECT_EQ(place.right - place.left, 100) << "moved, not resized";
    EXPECT_EQ(place.bottom - place.top, 50);
    // Two moves were scripted and one is reported: the one for the unknown id must not be applied
    // to any window.
    EXPECT_EQ(Only(WM_MOVE).size(), 1u) << "an unknown window's move changes nothing";
    const std::vector<Seen> clicks = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(clicks.size(), 1u) << "a click at the new place reaches the window";
    EXPECT_EQ(clicks[0].lParam, MAKELPARAM(10, 10));
    // Checks what the display is given, as the window's own rectangle could be right while the
    // frame still had the old place.
    ASSERT_EQ(display_frame::Build().windows.size(), 1u);
    EXPECT_EQ(display_frame::Build().windows[0].place.left, 150)
        << "and the next frame has it there";
}

TEST_F(MessageQueueTest, AWindowFocusedByTheDesktopBecomesActiveOrItsDialogDoes)
{
    struct Case {
        const char* what;
        int focused;  // 0 the setup, 1 its dialog, 2 the help beside them
        int active;   // which of them is active afterwards
    };
    const Case cases[] = {
        {"the help: it becomes active", 2, 2},
        {"the dialog: it becomes active", 1, 1},
        {"the disabled setup: its dialog becomes active", 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        HWND windows[3] = {};
        windows[0] = Popup(10, 20, 100, 50);
        windows[1] = Popup(20, 30, 40, 40, windows[0]);
        // With the setup disabled, giving it the focus has to lead to the dialog it owns.
        EnableWindow(windows[0], FALSE);
        windows[2] = Popup(200, 10, 60, 60);
        SetActiveWindow(windows[2]);
        // The window expected to become active must not be so already, or the case would pass with
        // nothing done. The help is active to begin with, except where the help itself is to be
        // focused.
        if (c.focused == 2) SetActiveWindow(windows[1]);
        Drain();
        headless::Script(headless::WindowFocused(1, window_table::SerialOf(windows[c.focused])));
        headless::RunUntil(1);
        EXPECT_EQ(GetActiveWindow(), windows[c.active]) << c.what;
    }
}

TEST_F(MessageQueueTest, KeysForADisabledFocusAreDropped)
{
    const HWND window = Popup(0, 0, 100, 100);
    Drain();
    const HWND child = Child(window, 1, 0, 0, 10, 10);
    SetFocus(child);
    EnableWindow(window, FALSE);  // the child is inside a disabled window now
    // Sets the focus once more after the disabling, so that the key is aimed at the child and is
    // dropped because of the disabled parent, not for want of a target.
    SetFocus(child);
    seen.clear();
    headless::Script(headless::KeyDown(1, 'X'));
    headless::RunUntil(2);
    EXPECT_TRUE(Only(WM_KEYDOWN).empty());
}

// ---- The mouse --------------------------------------------------------------------------

class MouseTest : public MessageQueueTest {
protected:
    // The front window covers the lower right part of the back one, from 100, 50. The button
    // starts at 110, 60 on the screen, so 115, 65 is over all three and is 5, 5 in the button.
    void SetUp() override
    {
        MessageQueueTest::SetUp();
        back = Popup(0, 0, 200, 150);
        front = Popup(100, 50, 100, 100);
        button = Child(front, 7, 10, 10, 40, 20);
        Drain();
        seen.clear();
    }
    // The mouse messages each window got, with client coordinates.
    struct Mouse {
        HWND window;
        UINT message;
        int x;
        int y;
        // Lets whole lists be compared with one check, which covers window, message, position and
        // order together.
        bool operator==(const Mouse&) const = default;
    };
    static std::vector<Mouse> MouseMessages()
    {
        std::vector<Mouse> out;
        for (const Seen& s : seen) {
            // The range takes in moves, presses, releases and double clicks of the three buttons.
            // WM_SETCURSOR lies outside it and has a test of its own.
            if (s.message >= WM_MOUSEMOVE && s.message <= WM_MBUTTONDBLCLK) {
                // Each half of lParam is a signed 16-bit number. Without the cast, a captured
                // position of -105 would read as 65431.
                out.push_back(Mouse{s.window, s.message, static_cast<int16_t>(LOWORD(s.lParam)),
                                    static_cast<int16_t>(HIWORD(s.lParam))});
            }
        }
        return out;
    }
    HWND back = 0;
    HWND front = 0;
    HWND button = 0;
};

TEST_F(MouseTest, GoesToTheTopmostWindowUnderTheCursorInClientCoordinates)
{
    // 50, 60 lies on the back window alone, 105, 55 on the front one beside the button, and 115,
    // 65 on the button. The clicks after that have no position of their own and use the last one.
    headless::Script({headless::MoveTo(1, 50, 60), headless::MoveTo(2, 105, 55),
                      headless::MoveTo(3, 115, 65), headless::Press(4, 1), headless::Release(5, 1),
                      headless::Press(6, 3)});
    headless::RunUntil(6);
    EXPECT_EQ(MouseMessages(), (std::vector<Mouse>{
                                   {back, WM_MOUSEMOVE, 50, 60},
                                   {front, WM_MOUSEMOVE, 5, 5},
                                   {button, WM_MOUSEMOVE, 5, 5},
                                   {button, WM_LBUTTONDOWN, 5, 5},
                                   {button, WM_LBUTTONUP, 5, 5},
                                   {button, WM_RBUTTONDOWN, 5, 5},
                               }));
}

// Where the desktop shows each window apart, the backend says which window's
// picture the pointer is over: the input goes there, though another window
// holds the point on the layer's screen.
TEST_F(MouseTest, GoesToTheWindowTheBackendNamesThoughAnotherHoldsThePoint)
{
    // Works on its own copy of the step and writes in the window's serial, the number by which a
    // backend knows windows.
    const auto over = [](headless::Step step, HWND window) {
        step.event.window = window_table::SerialOf(window);
        return step;
    };
    // The button holds 115, 65, but the back window is named and gets the input in its own
    // coordinates. Naming the front one still leads to the child inside it: 116 - 110 = 6.
    headless::Script({over(headless::MoveTo(1, 115, 65), back), over(headless::Press(2, 1), back),
                      over(headless::Release(3, 1), back),
                      over(headless::MoveTo(4, 116, 65), front)});
    headless::RunUntil(4);
    EXPECT_EQ(MouseMessages(), (std::vector<Mouse>{
                                   {back, WM_MOUSEMOVE, 115, 65},
                                   {back, WM_LBUTTONDOWN, 115, 65},
                                   {back, WM_LBUTTONUP, 115, 65},
                                   {button, WM_MOUSEMOVE, 6, 5},
                               }));
}

TEST_F(MouseTest, SetCursorComesBeforeEveryMouseMessage)
{
    headless::Script({headless::MoveTo(1, 115, 65), headless::Press(2, 2)});
    headless::RunUntil(2);
    std::vector<UINT> order;
    for (const Seen& s : seen) {
        // Looks at the button alone, so messages to its parent do not break the strict pairs
        // expected below.
        if (s.window != button) continue;
        order.push_back(s.message);
        if (s.message == WM_SETCURSOR) {
            // wParam names the window under the pointer, and the low half of lParam says which
            // part of it was hit.
            EXPECT_EQ(s.wParam, button);
            EXPECT_EQ(LOWORD(s.lParam), HTCLIENT);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_MBUTTONDOWN}));
}

TEST_F(MouseTest, CaptureTakesEveryMouseMessage)
{
    // The pointer is then moved to 5, 5, over the back window. Positions are still given relative
    // to the button, so they become 5 - 110 = -105 and 5 - 60 = -55.
    SetCapture(button);
    headless::Script({headless::MoveTo(1, 5, 5), headless::Press(2, 1), headless::Release(3, 1)});
    headless::RunUntil(3);
    // The button's client area starts at (110, 60) on the screen.
    EXPECT_EQ(MouseMessages(), (std::vector<Mouse>{
                                   {button, WM_MOUSEMOVE, -105, -55},
                                   {button, WM_LBUTTONDOWN, -105, -55},
                                   {button, WM_LBUTTONUP, -105, -55},
                               }));
    EXPECT_EQ(GetActiveWindow(), front);  // no click reached `back`
}

TEST_F(MouseTest, ClickActivatesTheTopLevelWindow)
{
    // The point 20, 20 lies on the back window alone, which is not the active one when the test
    // begins.
    headless::Script({headless::MoveTo(1, 20, 20), headless::Press(2, 1)});
    headless::RunUntil(2);
    EXPECT_EQ(GetActiveWindow(), back);
    // Activation comes before the click itself.
    const std::vector<UINT> got = MessagesOf(back, {WM_ACTIVATE, WM_LBUTTONDOWN});
    EXPECT_EQ(got, (std::vector<UINT>{WM_ACTIVATE, WM_LBUTTONDOWN}));
}

TEST_F(MouseTest, DisabledWindowsGetNoMouseInput)
{
    // Disabling the child must not pass its input to the parent: the list stays empty for the
    // front window too.
    EnableWindow(button, FALSE);
    headless::Script({headless::MoveTo(1, 115, 65), headless::Press(2, 1)});
    headless::RunUntil(2);
    EXPECT_TRUE(MouseMessages().empty());

    // An owner disabled for a modal dialog neither takes clicks nor becomes active.
    const HWND dialog = Popup(150, 120, 40, 20, back);
    // The order matters here: the dialog was created while its owner was enabled and is active,
    // and it must still be active after the click on the owner.
    EnableWindow(back, FALSE);
    seen.clear();
    headless::Script({headless::MoveTo(3, 20, 20), headless::Press(4, 1)});
    headless::RunUntil(4);
    EXPECT_TRUE(MouseMessages().empty());
    EXPECT_EQ(GetActiveWindow(), dialog);
}

// Each move in turn, from where the one before left the cursor: the class's
// cursor over the client area, nothing over a class without one, and the
// arrow over a window that takes no input unless it draws its own.
TEST_F(MouseTest, ThePointerTakesTheLookOfTheWindowUnderIt)
{
    WNDCLASS c{};
    c.lpfnWndProc = RecordingProc;
    // A class with a cursor of its own, unlike the one the other windows use; it makes the
    // difference between the moves visible.
    c.hCursor = LoadCursor(0, IDC_ARROW);
    c.lpszClassName = "Arrowed";
    ASSERT_TRUE(RegisterClass(&c));
    ASSERT_NE(c.hCursor, 0);
    ASSERT_NE(Popup(220, 20, 60, 60, 0, 0, "Arrowed"), 0);
    // `back` draws no cursor, as a picture would.
    react = [this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window != back || message != WM_SETCURSOR) return std::nullopt;
        SetCursor(0);
        // TRUE ends the handling, so the default does not put another cursor in place of the none
        // just set.
        return TRUE;
    };
    struct Move {
        const char* what;
        int16_t x, y;
        // Disabled before the move and left so; 0 disables nothing.
        HWND disable;
        HANDLE cursor;
    };
    const HANDLE arrow = c.hCursor;
    // The order is part of the test. The last row expects the arrow because the move before left
    // it, and the second arrow row comes between so that the picture has something to take away.
    const Move moves[] = {
        {"onto the arrowed window", 250, 50, 0, arrow},
        {"onto the picture", 20, 20, 0, 0},
        {"back onto the arrowed window", 250, 50, 0, arrow},
        {"onto the picture, disabled", 20, 20, back, 0},
        {"onto a disabled child without a cursor", 115, 65, button, arrow},
        {"onto an enabled window without one: unchanged", 150, 120, 0, arrow},
    };
    uint64_t at = 1;
    for (const Move& m : moves) {
        if (m.disable != 0) EnableWindow(m.disable, FALSE);
        headless::Script(headless::MoveTo(at, m.x, m.y));
        // Runs to the move just scripted and then counts on, so the next one comes later in time.
        headless::RunUntil(at++);
        EXPECT_EQ(window_table::CurrentCursor(), m.cursor) << m.what;
        // The frame must agree with the layer: a cursor of 0 means that the display shows none.
        EXPECT_EQ(headless::LastFrame().cursorShown, m.cursor != 0) << m.what;
    }
    // A window that takes no input hears where the pointer is, and nothing more.
    const std::vector<Seen> looks = Only(WM_SETCURSOR);
    // Index 3 is the fourth move, onto the disabled picture. There the low half of lParam is
    // HTERROR in place of a hit area, and the high half names the mouse message that was held
    // back.
    EXPECT_EQ(LOWORD(looks[3].lParam), HTERROR);
    EXPECT_EQ(HIWORD(looks[3].lParam), WM_MOUSEMOVE);
    EXPECT_TRUE(MessagesOf(button, {WM_MOUSEMOVE}).empty());
}

// One second press after a left press at 50, 50. Each value but the first is varied alone against
// the quick case, so a failure points to one rule.
struct DoubleClickCase {
    const char* name;
    bool classWantsThem;
    uint64_t secondAt;  // the first press is at 100
    int16_t dx;
    int button2;
    UINT expected;
};

class DoubleClickTest : public MessageQueueTest,
                        public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTest, SecondPress)
{
    const DoubleClickCase& c = GetParam();
    // The two classes differ in whether they ask for double clicks; without that the second press
    // stays an ordinary one.
    const HWND window = Popup(0, 0, 100, 100, 0, 0, c.classWantsThem ? "Clicks" : "Plain");
    Drain();
    // The pointer moves at the same time as the second press and stands before it in the script,
    // so the press happens at the new place.
    headless::Script({headless::MoveTo(1, 50, 50), headless::Press(100, 1),
                      headless::Release(110, 1), headless::MoveBy(c.secondAt, c.dx, 0),
                      headless::Press(c.secondAt, c.button2),
                      headless::Release(c.secondAt + 1, c.button2)});
    seen.clear();
    headless::RunUntil(c.secondAt + 1);
    std::vector<UINT> presses;
    for (const Seen& s : seen) {
        // Leaves presses and double clicks of the buttons the cases use, so exactly two entries
        // must remain whatever moves and releases came between.
        if (s.window == window && s.message != WM_MOUSEMOVE && s.message >= WM_LBUTTONDOWN &&
            s.message <= WM_MBUTTONDBLCLK && s.message != WM_LBUTTONUP &&
            s.message != WM_RBUTTONUP) {
            presses.push_back(s.message);
        }
    }
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0], WM_LBUTTONDOWN);
    EXPECT_EQ(presses[1], c.expected);
}

// The limits are inclusive: 600 - 100 = 500 in time and 4 pixels in distance still make a double
// click, while 501 or 5 do not. A different button starts over with a plain press of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClickTest,
    ::testing::Values(DoubleClickCase{"Quick", true, 300, 0, 1, WM_LBUTTONDBLCLK},
                      DoubleClickCase{"AtTheLimit", true, 600, 4, 1, WM_LBUTTONDBLCLK},
                      DoubleClickCase{"TooLate", true, 601, 0, 1, WM_LBUTTONDOWN},
                      DoubleClickCase{"TooFar", true, 300, 5, 1, WM_LBUTTONDOWN},
                      DoubleClickCase{"OtherButton", true, 300, 0, 3, WM_RBUTTONDOWN},
                      DoubleClickCase{"ClassWithout", false, 300, 0, 1, WM_LBUTTONDOWN}),
    [](const ::testing::TestParamInfo<DoubleClickCase>& tested) { return tested.param.name; });

TEST_F(MessageQueueTest, ThirdPressStartsAfresh)
{
    const HWND window = Popup(0, 0, 100, 100, 0, 0, "Clicks");
    Drain();
    // All three presses are 10 apart at one place, so each would be near enough to pair with the
    // one before. The third is plain because the second used up the first.
    headless::Script({headless::MoveTo(1, 50, 50), headless::Press(10, 1), headless::Release(11, 1),
                      headless::Press(20, 1), headless::Release(21, 1), headless::Press(30, 1)});
    seen.clear();
    headless::RunUntil(30);
    EXPECT_EQ(MessagesOf(window, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

// ---- The modal loop -----------------------------------------------------------------------

std::vector<UINT> filtered;
LRESULT TakeKeysFilter(int code, WPARAM, LPARAM lParam)
{
    const MSG* msg = static_cast<const MSG*>(ParamAddress(lParam));
    // Does nothing for calls that do not come from a dialog's loop or that bring no message; 0
    // means not taken.
    if (code != MSGF_DIALOGBOX || msg == nullptr) return 0;
    filtered.push_back(msg->message);
    // 1 takes F1 away before it reaches the dialog; the other messages are noted and go on.
    return msg->message == WM_KEYDOWN && msg->wParam == VK_F1 ? 1 : 0;
}

TEST_F(MessageQueueTest, ModalLoopRunsUntilEndedWithFilterAndOtherTimers)
{
    const HWND owner = Popup(0, 0, 200, 200);
    // The timer belongs to the owner, which is disabled further down. Its ticks must still arrive
    // while the dialog's loop runs.
    SetTimer(owner, 1, 10, nullptr);
    const HWND dialog = Popup(50, 50, 50, 50, owner);
    EnableWindow(owner, FALSE);
    filtered.clear();
    SetWindowsHook(WH_MSGFILTER, TakeKeysFilter);
    bool ended = false;
    react = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // The flag is set while the key is being dispatched, and the loop sees it afterwards. This
        // is how a dialog ends its own loop.
        if (window == dialog && message == WM_KEYDOWN && wParam == VK_RETURN) ended = true;
        return std::nullopt;
    };
    int preTranslated = 0;
    headless::Script({headless::KeyDown(15, VK_F1), headless::KeyDown(35, VK_RETURN)});
    seen.clear();
    // The loop returns TRUE when it ended by the flag. The function passed in can take a message
    // by returning true; here it counts them and lets them go on.
    EXPECT_TRUE(modal::Run(dialog, ended, [&](MSG&) {
        ++preTranslated;
        return false;
    }));
    // The loop ended at the Return key and did not wait for the owner's next tick at 40.
    EXPECT_EQ(GetTickCount(), Start + 35);
    EXPECT_EQ(MessagesOf(owner, {WM_TIMER}).size(), 3u);     // 10, 20, 30
    EXPECT_EQ(MessagesOf(dialog, {WM_KEYDOWN}).size(), 1u);  // F1 was taken by the filter
    // The filter is shown the owner's timer messages too, not just those for the dialog.
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), WM_TIMER), filtered.end());
    EXPECT_GT(preTranslated, 0);
}

TEST_F(MessageQueueTest, ModalLoopEndsWithItsWindowAndPassesQuitOn)
{
    const HWND dialog = Popup(0, 0, 50, 50);
    bool ended = false;
    // The default answer to WM_CLOSE destroys the window. The loop must then end by itself, with
    // TRUE, though nobody set the flag.
    PostMessage(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(modal::Run(dialog, ended));
    EXPECT_FALSE(IsWindow(dialog));

    const HWND second = Popup(0, 0, 50, 50);
    PostQuitMessage(5);
    // FALSE tells the caller that the program is quitting. The loop has taken the quit message by
    // then, so it has to put it back with its code for the loop outside.
    EXPECT_FALSE(modal::Run(second, ended));
    MSG msg{};
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));  // the loop outside sees it too
    EXPECT_EQ(msg.wParam, 5);
}

TEST_F(MessageQueueTest, EraseContextIsGivenBackAfterDispatch)
{
    Popup(0, 0, 50, 50);
    const gdi::Counts before = gdi::GetCounts();
    // Taken but not dispatched yet, so the context that comes with the erase message can be
    // counted while it is still out.
    const MSG erase = Take();
    ASSERT_EQ(erase.message, WM_ERASEBKGND);
    EXPECT_EQ(gdi::GetCounts().contextsObtained, before.contextsObtained + 1);
    // Dispatching gives the context back; a procedure that receives the message does not release
    // it.
    DispatchMessage(&erase);
    EXPECT_EQ(gdi::GetCounts().contextsReleased, before.contextsReleased + 1);
    EXPECT_EQ(Take().message, WM_PAINT);
    // An erase never dispatched is given back when the next message is taken.
    InvalidateRect(0, nullptr, TRUE);
    // The first call takes the erase and drops it, the second takes the next message and so gives
    // the context back. After that as many contexts have been released as obtained.
    Take();
    Take();
    EXPECT_EQ(gdi::GetCounts().contextsReleased, gdi::GetCounts().contextsObtained);
}

}  // namespace
