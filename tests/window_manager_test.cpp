// The window manager: classes and creation, destruction, activation and
// focus, enabling, text, registered messages, filters, and how the screen is
// composed from the windows' surfaces.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/drawing/display.h"
#include "platform/windows/timers.h"
#include "tests/window_fixture.h"

namespace {

using namespace window_fixture;

// Each test starts from the fixture's newly opened 320 by 200 layer, with the clock at 1000, an
// empty log and the classes Plain and Clicks registered. The log and `react` are globals shared
// with RecordingProc, so a test that counts messages clears the log once its windows stand, and
// one that sets `react` affects every later message until it is reset.
class WindowManagerTest : public WindowTest {};

// ---- Classes and creation -------------------------------------------------------

TEST_F(WindowManagerTest, ClassesAreFoundWithoutRegardToCaseAndRegisteredOnce)
{
    // The fixture has already registered "Plain", so the same name in capitals must be turned down
    // as a duplicate.
    WNDCLASS again{};
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = "PLAIN";
    EXPECT_FALSE(RegisterClass(&again));
    EXPECT_NE(Popup(0, 0, 10, 10, 0, 0, "pLaIn"), 0);
    EXPECT_EQ(Popup(0, 0, 10, 10, 0, 0, "NoSuchClass"), 0);
}

TEST_F(WindowManagerTest, CreationRecordCarriesTheCallersData)
{
    int marker = 0;
    const CREATESTRUCT* record = nullptr;
    // The record is copied while WM_CREATE is being handled, because the address behind lParam is
    // not to be relied on once creation returns. Afterwards the pointer itself is just compared
    // with null and the fields are read from the copy.
    CREATESTRUCT copy{};
    react = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            record = static_cast<const CREATESTRUCT*>(ParamAddress(lParam));
            if (record != nullptr) copy = *record;
        }
        return std::nullopt;
    };
    const HWND window =
        CreateWindowEx(0, "Plain", "Title", WS_POPUP, 5, 6, 30, 40, 0, 0, 7, &marker);
    ASSERT_NE(window, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(copy.lpCreateParams, &marker);
    EXPECT_EQ(copy.x, 5);
    EXPECT_EQ(copy.cy, 40);
    EXPECT_EQ(copy.hInstance, 7);
    EXPECT_STREQ(copy.lpszName, "Title");
}

TEST_F(WindowManagerTest, CreateRefusedWithMinusOneLeavesNoWindow)
{
    // Popup asks for a visible window, so without the refusal this creation would also show and
    // activate it. The checks below make sure that neither step happened and that nothing stays in
    // the stacking order.
    react = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CREATE) return -1;
        return std::nullopt;
    };
    EXPECT_EQ(Popup(0, 0, 50, 50), 0);
    EXPECT_TRUE(window_table::StackingOrder().empty());
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_TRUE(Only(WM_ACTIVATE).empty());
    EXPECT_TRUE(Only(WM_SHOWWINDOW).empty());
    // Its handle is free again: the next window gets it.
    const HWND refused = seen.front().window;
    // With `react` still set, the next creation would be refused as well.
    react = nullptr;
    EXPECT_EQ(Popup(0, 0, 50, 50), refused);
}

TEST_F(WindowManagerTest, HandlesFitInAWord)
{
    const HWND first = Popup(0, 0, 1, 1);
    EXPECT_GT(first, GetDesktopWindow());
    // MAKELPARAM keeps 16 bits of each half, so the handle comes back unchanged only if it is at
    // most 0xFFFF. Messages that pack a handle into half of lParam depend on this.
    EXPECT_EQ(HIWORD(MAKELPARAM(0, first)), first);
}

TEST_F(WindowManagerTest, ChildRectanglesAreRelativeToTheParentsClientArea)
{
    // The parent has a caption style, yet its client area still begins at its window corner: the
    // child at (10, 20) lands on (40 + 10, 30 + 20) = (50, 50), with no caption height added. The
    // grandchild adds its own (5, 5) and lands on (55, 55).
    const HWND parent = Popup(40, 30, 200, 100, 0, 0, "Plain", WS_POPUP | WS_VISIBLE | WS_CAPTION);
    const HWND child = Child(parent, 12, 10, 20, 50, 25);
    const HWND grandchild = Child(child, 13, 5, 5, 10, 10);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 75);
    ASSERT_TRUE(GetWindowRect(grandchild, &r));
    EXPECT_EQ(r.left, 55);
    EXPECT_EQ(r.top, 55);
    // The client rectangle starts at 0, so right and bottom are the child's width and height, not
    // screen positions.
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 25);

    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), parent);
    EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), 1);
    EXPECT_EQ(window_table::Children(parent), std::vector<HWND>{child});
    EXPECT_EQ(window_table::TopLevelOf(grandchild), parent);
    EXPECT_TRUE((GetWindowLong(parent, GWL_STYLE) & WS_CAPTION) != 0);

    // Moving the parent carries the children along.
    MoveWindow(parent, 0, 0, 200, 100, TRUE);
    // With the parent at the origin, just the offsets of the two levels remain: 10 + 5 = 15 and 20
    // + 5 = 25.
    ASSERT_TRUE(GetWindowRect(grandchild, &r));
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 25);
}

TEST_F(WindowManagerTest, PopupsNameTheirOwnerAsParent)
{
    const HWND owner = Popup(0, 0, 100, 100);
    const HWND child = Child(owner, 1, 0, 0, 10, 10);
    // A child given as owner stands for its top-level window.
    const HWND popup = Popup(0, 0, 20, 20, child);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindowWord(popup, GWW_HWNDPARENT), owner);
    EXPECT_EQ(GetParent(owner), 0);
}

TEST_F(WindowManagerTest, StyleReportsVisibilityAndEnabling)
{
    const HWND window = Popup(0, 0, 10, 10, 0, 0, "Plain", WS_POPUP);
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    // ShowWindow returns whether the window was visible before the call, hence FALSE the first
    // time and TRUE the second.
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL));
    EXPECT_TRUE(ShowWindow(window, SW_SHOWNORMAL));
    EXPECT_NE(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE, 0);
    EnableWindow(window, FALSE);
    // The style word is not frozen at creation; it follows later calls to ShowWindow and
    // EnableWindow.
    EXPECT_NE(GetWindowLong(window, GWL_STYLE) & WS_DISABLED, 0);
}

TEST_F(WindowManagerTest, ChildOfHiddenParentIsNotVisible)
{
    const HWND parent = Popup(0, 0, 100, 100, 0, 0, "Plain", WS_POPUP);
    // The child has WS_VISIBLE of its own from the start, but it counts as visible only while its
    // parent is too. Showing the parent is enough, with no call for the child.
    const HWND child = Child(parent, 1, 0, 0, 10, 10);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(parent, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(child));
}

// ---- Text ------------------------------------------------------------------------

TEST_F(WindowManagerTest, TextGoesThroughTheProcedure)
{
    const HWND window = Popup(0, 0, 10, 10);
    // Drops the messages of creation, so that the log holds just what the two text calls send.
    seen.clear();
    ASSERT_TRUE(SetWindowText(window, "Orvane settings"));
    char buffer[64];
    EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "Orvane settings");
    EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_SETTEXT, WM_GETTEXT}));
    // A short buffer gets what fits and the terminating zero.
    char small[6];
    EXPECT_EQ(GetWindowText(window, small, sizeof small), 5);
    EXPECT_STREQ(small, "Orvan");
    // The length is that of the whole text, whatever the size of the buffer used before.
    EXPECT_EQ(SendMessage(window, WM_GETTEXTLENGTH, 0, 0), 15);
}

TEST_F(WindowManagerTest, ProcedureCanKeepTextOfItsOwn)
{
    const HWND window = Popup(0, 0, 10, 10);
    // The window's text was set to an empty string, so "mine" can come only from this handler. It
    // receives the buffer size in wParam and the buffer as an address token in lParam, and its
    // return value becomes the result of GetWindowText.
    react = [](HWND, UINT message, WPARAM capacity, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_GETTEXT) return std::nullopt;
        char* buffer = static_cast<char*>(ParamAddress(lParam));
        // The text is shorter than the 16 bytes offered, so strncpy also writes the terminating
        // zero.
        std::strncpy(buffer, "mine", capacity);
        return 4;
    };
    char buffer[16];
    EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "mine");
}

// ---- Destruction -----------------------------------------------------------------

TEST_F(WindowManagerTest, DestructionReachesParentBeforeChildrenAndOwnedWindowsFirst)
{
    const HWND parent = Popup(0, 0, 100, 100);
    const HWND child = Child(parent, 1, 0, 0, 10, 10);
    const HWND grandchild = Child(child, 2, 0, 0, 5, 5);
    const HWND owned = Popup(10, 10, 20, 20, parent);
    // Four windows now depend on one another: a chain of three by parenthood and one popup by
    // ownership. Destroying the parent has to take all of them.
    seen.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<HWND> order;
    for (const Seen& s : Only(WM_DESTROY)) order.push_back(s.window);
    // The owned popup goes first, while its owner still exists; then the messages run down the
    // tree from the parent to the grandchild.
    EXPECT_EQ(order, (std::vector<HWND>{owned, parent, child, grandchild}));
    for (HWND w : {parent, child, grandchild, owned}) EXPECT_FALSE(IsWindow(w));
    // A handle that is no longer a window makes the call fail and sends nothing on.
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowManagerTest, DestructionForgetsTimersFocusCaptureAndPostedMessages)
{
    const HWND keep = Popup(0, 0, 100, 100);
    const HWND window = Popup(0, 0, 100, 100);
    const HWND child = Child(window, 1, 0, 0, 10, 10);
    // Focus, capture, a timer and a posted message are all tied to the child and not just to the
    // window being destroyed, so the cleanup has to cover descendants as well.
    SetFocus(child);
    SetCapture(child);
    SetTimer(child, 3, 10, nullptr);
    SetTimer(window, 4, 10, nullptr);
    PostMessage(child, WM_USER, 0, 0);
    PostMessage(window, WM_USER, 0, 0);
    DestroyWindow(window);
    EXPECT_EQ(GetFocus(), keep);
    EXPECT_EQ(GetActiveWindow(), keep);
    // SetCapture returns the previous holder, so 0 shows that the dead child no longer has the
    // capture.
    EXPECT_EQ(SetCapture(keep), 0);
    timers::Due due{};
    EXPECT_FALSE(timers::Next(GetTickCount(), &due));
    // The next window may reuse the handle; the old message must not reach it.
    const HWND reused = Child(keep, 1, 0, 0, 10, 10);
    // The log is cleared before the queue is handled, so a WM_USER seen afterwards can have come
    // only from the queue.
    seen.clear();
    Drain();
    EXPECT_TRUE(MessagesOf(reused, {WM_USER}).empty());
}

TEST_F(WindowManagerTest, DestroyingTheActiveWindowActivatesItsOwner)
{
    const HWND owner = Popup(0, 0, 100, 100);
    const HWND other = Popup(0, 0, 100, 100);
    // The stacking order is now dialog, other, owner from the top. Ownership has to win over
    // height when the dialog goes, and when the owner goes too, having no owner itself, the choice
    // falls to the window that is left.
    const HWND dialog = Popup(10, 10, 50, 50, owner);
    ASSERT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);  // not `other`, though it is higher
    EXPECT_EQ(GetFocus(), owner);
    DestroyWindow(owner);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(WindowManagerTest, CloseDestroysByDefault)
{
    const HWND first = Popup(0, 0, 10, 10);
    const HWND second = Popup(0, 0, 10, 10);
    SendMessage(first, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(first));
    // The system command takes one step more than the first case: the default procedure turns
    // SC_CLOSE into WM_CLOSE, which in turn destroys the window. The log check below confirms both
    // steps in that order.
    SendMessage(second, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(MessagesOf(second, {WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
}

// ---- Activation and focus ------------------------------------------------------------

TEST_F(WindowManagerTest, ActivationMessagesInOrder)
{
    const HWND a = Popup(0, 0, 100, 100);
    seen.clear();
    const HWND b = Popup(0, 0, 100, 100);
    // WM_ACTIVATEAPP is in the list so that its absence is checked: a switch between two windows
    // of the program must not send it.
    const std::vector<UINT> kinds{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS,
                                  WM_KILLFOCUS};
    EXPECT_EQ(MessagesOf(a, kinds), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_EQ(MessagesOf(b, kinds), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    const std::vector<Seen> activates = Only(WM_ACTIVATE);
    ASSERT_EQ(activates.size(), 2u);
    // Across both windows, the loser is told before the winner. The lParam names the other party
    // each time: b for the window going inactive, a for the one going active.
    EXPECT_EQ(activates[0].wParam, WA_INACTIVE);
    EXPECT_EQ(activates[0].lParam, b);
    EXPECT_EQ(activates[1].wParam, WA_ACTIVE);
    EXPECT_EQ(activates[1].lParam, a);
    const std::vector<Seen> ncs = Only(WM_NCACTIVATE);
    EXPECT_EQ(ncs[0].wParam, FALSE);
    EXPECT_EQ(ncs[1].wParam, TRUE);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(WindowManagerTest, ProgramGainsAndLosesActivationAsAWhole)
{
    // The first window in a fresh layer brings the whole program to the front, which sends
    // WM_ACTIVATEAPP once; destroying the last one sends it once more with FALSE.
    const HWND only = Popup(0, 0, 100, 100);
    ASSERT_EQ(Only(WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(Only(WM_ACTIVATEAPP)[0].wParam, TRUE);
    seen.clear();
    DestroyWindow(only);
    ASSERT_EQ(Only(WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(Only(WM_ACTIVATEAPP)[0].wParam, FALSE);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(WindowManagerTest, RefusedDeactivationKeepsTheActiveWindow)
{
    const HWND a = Popup(0, 0, 100, 100);
    // Answering 0 to WM_NCACTIVATE with FALSE is the refusal. The window is asked with this
    // message first, so nothing else has been sent when the answer comes and there is nothing to
    // undo.
    react = [a](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (window == a && message == WM_NCACTIVATE && wParam == FALSE) return 0;
        return std::nullopt;
    };
    seen.clear();
    const HWND b = Popup(0, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(MessagesOf(a, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
              std::vector<UINT>{WM_NCACTIVATE});
    EXPECT_TRUE(MessagesOf(b, {WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}).empty());
    // An explicit request is refused in the same way, and the result 0 tells the caller so.
    EXPECT_EQ(SetActiveWindow(b), 0);
    EXPECT_EQ(GetActiveWindow(), a);
    // Going away cannot be refused.
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(WindowManagerTest, ActivatedWindowMayPutFocusOnAChild)
{
    // The window is created hidden because a visible one would be activated during creation,
    // before `react` could know the two handles.
    const HWND a = Popup(0, 0, 100, 100, 0, 0, "Plain", WS_POPUP);
    const HWND edit = Child(a, 5, 0, 0, 10, 10);
    react = [a, edit](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Focus moves to the child in the middle of activation. The activation must notice this
        // when it continues and not give the focus to the top-level window.
        if (window == a && message == WM_ACTIVATE && wParam == WA_ACTIVE) SetFocus(edit);
        return std::nullopt;
    };
    ShowWindow(a, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(WindowManagerTest, SetFocusTellsBothWindowsAndReturnsThePrevious)
{
    const HWND a = Popup(0, 0, 100, 100);
    const HWND one = Child(a, 1, 0, 0, 10, 10);
    const HWND two = Child(a, 2, 20, 0, 10, 10);
    // The first call returns the top-level window, which received the focus when it was activated.
    EXPECT_EQ(SetFocus(one), a);
    seen.clear();
    EXPECT_EQ(SetFocus(two), one);
    // Exactly two messages, loser first, each naming the other window in wParam. No activation
    // messages appear, as both children belong to the window that is already active.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].window, one);
    EXPECT_EQ(seen[0].message, WM_KILLFOCUS);
    EXPECT_EQ(seen[0].wParam, two);
    EXPECT_EQ(seen[1].window, two);
    EXPECT_EQ(seen[1].message, WM_SETFOCUS);
    EXPECT_EQ(seen[1].wParam, one);
    EXPECT_EQ(GetFocus(), two);
}

TEST_F(WindowManagerTest, FocusInAnotherTopLevelWindowActivatesIt)
{
    const HWND a = Popup(0, 0, 100, 100);
    const HWND b = Popup(0, 0, 100, 100);
    const HWND inA = Child(a, 1, 0, 0, 10, 10);
    ASSERT_EQ(GetActiveWindow(), b);
    // The active window is b, so giving the focus to a child of a has to activate a first.
    SetFocus(inA);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), inA);
}

TEST_F(WindowManagerTest, EnablingTellsTheWindowAndDisablingTakesTheFocus)
{
    const HWND a = Popup(0, 0, 100, 100);
    seen.clear();
    // EnableWindow returns whether the window was disabled before the call. Three calls follow
    // here, but the middle one changes nothing, so two WM_ENABLE messages are expected.
    EXPECT_FALSE(EnableWindow(a, FALSE));  // was enabled
    EXPECT_TRUE(EnableWindow(a, FALSE));   // was disabled: nothing sent again
    EXPECT_FALSE(IsWindowEnabled(a));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_TRUE(EnableWindow(a, TRUE));
    const std::vector<Seen> enables = Only(WM_ENABLE);
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, FALSE);
    EXPECT_EQ(enables[1].wParam, TRUE);
}

TEST_F(WindowManagerTest, CaptureReturnsThePreviousOne)
{
    const HWND a = Popup(0, 0, 100, 100);
    const HWND b = Popup(0, 0, 100, 100);
    EXPECT_EQ(SetCapture(a), 0);
    EXPECT_EQ(SetCapture(b), a);
    // Releasing clears the holder, so the next SetCapture reports 0 and not b.
    ReleaseCapture();
    EXPECT_EQ(SetCapture(a), 0);
}

TEST_F(WindowManagerTest, CursorShapeAndPosition)
{
    // The return value is the previous cursor, 0 at the start. Setting 0 afterwards hands back 7
    // and leaves no cursor.
    EXPECT_EQ(SetCursor(7), 0);
    EXPECT_EQ(SetCursor(0), 7);
    EXPECT_EQ(window_table::CurrentCursor(), 0);
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, Width / 2);
    EXPECT_EQ(p.y, Height / 2);
    // Both coordinates are held to the screen: -5 becomes 0, and 9999 becomes 199, the last row.
    SetCursorPos(-5, 9999);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, Height - 1);
}

TEST_F(WindowManagerTest, ScreenMetrics)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), Height);
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, Width);
    EXPECT_EQ(desktop.bottom, Height);
}

// ---- Registered messages, filters, addresses ---------------------------------------------

TEST_F(WindowManagerTest, RegisteredMessagesShareNumbersByText)
{
    const UINT help = RegisterWindowMessage("OrvaneHelp");
    EXPECT_GE(help, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("orvanehelp"), help);
    // Numbers are handed out in sequence from 0xC000, and the repeat in lower case above used none
    // up.
    EXPECT_EQ(RegisterWindowMessage("Other"), help + 1);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0);
    // Reopening the layer restarts the numbering, so "Other" now gets the first number instead of
    // the second. A number must not be kept across Open.
    headless::Open(Width, Height, display::DeviceKind::Palette, Start);
    EXPECT_EQ(RegisterWindowMessage("Other"), 0xC000);  // a fresh layer forgets them
}

// The filters are plain function pointers and cannot capture anything, so their log has to be a
// global.
std::vector<std::string> filterCalls;
// Each filter needs a link of its own to the one installed before it. Sharing one variable would
// lose the first filter's link when the second is installed.
HOOKPROC firstPrevious = nullptr;
HOOKPROC secondPrevious = nullptr;

// Logs the code and the message number, then passes the call on through its own link. That link is
// null here, so the chain ends with 0, meaning not handled.
LRESULT FirstFilter(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = static_cast<const MSG*>(ParamAddress(lParam));
    filterCalls.push_back("first " + std::to_string(code) + " " +
                          std::to_string(msg != nullptr ? msg->message : 0));
    return DefHookProc(code, wParam, lParam, &firstPrevious);
}

// Returns 1 for a key without calling DefHookProc, which ends the chain: filters installed earlier
// do not see that message.
LRESULT SecondFilter(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = static_cast<const MSG*>(ParamAddress(lParam));
    filterCalls.push_back("second " + std::to_string(msg != nullptr ? msg->message : 0));
    if (msg != nullptr && msg->message == WM_KEYDOWN) return 1;  // takes keys
    return DefHookProc(code, wParam, lParam, &secondPrevious);
}

TEST_F(WindowManagerTest, FiltersChainThroughDefHookProc)
{
    filterCalls.clear();
    MSG msg{0, WM_USER, 0, 0, 0, {}};
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));  // none installed

    firstPrevious = SetWindowsHook(WH_MSGFILTER, FirstFilter);
    EXPECT_EQ(firstPrevious, nullptr);
    secondPrevious = SetWindowsHook(WH_MSGFILTER, SecondFilter);
    // The newest filter comes first, and installing it hands back the one it now has to call.
    EXPECT_EQ(secondPrevious, FirstFilter);

    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    msg.message = WM_KEYDOWN;
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    // The first call runs both filters on WM_USER (1024). The second carries WM_KEYDOWN (256),
    // which SecondFilter takes, so there is no matching entry from the first.
    EXPECT_EQ(filterCalls, (std::vector<std::string>{"second 1024", "first 0 1024", "second 256"}));

    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, SecondFilter));
    // A filter that is no longer installed cannot be removed again. FirstFilter stays in place and
    // receives the key that was kept from it before.
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, SecondFilter));
    filterCalls.clear();
    CallMsgFilter(&msg, MSGF_DIALOGBOX);
    EXPECT_EQ(filterCalls, (std::vector<std::string>{"first 0 256"}));
    EXPECT_EQ(DefHookProc(0, 0, 0, &firstPrevious), 0);  // the end of the chain
}

TEST_F(WindowManagerTest, AddressTokensLiveAsLongAsTheirParam)
{
    int a = 0, b = 0;
    LPARAM kept = 0;
    {
        const AddressParam outer(&a);
        {
            const AddressParam inner(&b);
            EXPECT_EQ(ParamAddress(outer), &a);
            EXPECT_EQ(ParamAddress(inner), &b);
            EXPECT_NE(static_cast<LPARAM>(outer), static_cast<LPARAM>(inner));
            // Keeps the bare number after its owner is gone, to show that the token dies with the
            // AddressParam and that a saved LPARAM is no substitute for the object.
            kept = inner;
        }
        EXPECT_EQ(ParamAddress(kept), nullptr);
        EXPECT_EQ(ParamAddress(outer), &a);
    }
    // Ordinary parameter values must not be taken for tokens, or a handler looking for an address
    // would follow a number.
    for (LPARAM plain : {0, 1, 2, 0xFFFF, -1}) EXPECT_EQ(ParamAddress(plain), nullptr) << plain;
    // A null address becomes 0, which ParamAddress turns back into null.
    EXPECT_EQ(static_cast<LPARAM>(AddressParam(nullptr)), 0);
}

// ---- Drawing and composition ---------------------------------------------------------------

class CompositionTest : public WindowManagerTest {
protected:
    // Draws straight into the window's surface without going through WM_PAINT, so a test decides
    // exactly when a window's picture changes. The brush is passed to FillRect and never selected
    // into the context, so it can be deleted before the context is released.
    static void Paint(HWND window, WORD paletteIndex)
    {
        const HDC dc = GetDC(window);
        const HBRUSH brush = CreateSolidBrush(PALETTEINDEX(paletteIndex));
        RECT r{};
        GetClientRect(window, &r);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
    }
    static BYTE At(int x, int y)
    {
        // The screen is stored row by row, Width bytes to a row: (10, 10) is byte 10 * 320 + 10 =
        // 3210. The coordinates are not checked and must lie on the screen.
        return display::Pixels()[static_cast<size_t>(y) * Width + static_cast<size_t>(x)];
    }
};

// Entries of the default palette: index i of the 20 static colours.
constexpr WORD Red = 1;
// The tests compare palette indexes and not colours, so these must differ from each other and from
// display::BlackEntry.
constexpr WORD Green = 2;
constexpr WORD Blue = 4;

TEST_F(CompositionTest, PopupOverTheSaverAndUncoveringIt)
{
    const HWND saver = Popup(0, 0, Width, Height, 0, WS_EX_TOPMOST);
    Paint(saver, Red);
    const HWND other = Popup(0, 0, 50, 50);  // not above the topmost saver
    Paint(other, Blue);
    EXPECT_EQ(At(10, 10), Red);
    // The prompt has no topmost style of its own but is owned by the saver, which puts it above.
    // It covers columns 100 to 159, so 99 and 160 are the first columns beside it.
    const HWND prompt = Popup(100, 50, 60, 40, saver);
    Paint(prompt, Green);
    EXPECT_EQ(At(110, 60), Green);
    EXPECT_EQ(At(99, 60), Red);
    EXPECT_EQ(At(160, 60), Red);
    SetActiveWindow(other);  // activation cannot lift it above the topmost band
    EXPECT_EQ(At(10, 10), Red);
    EXPECT_EQ(At(110, 60), Green);

    // The version has to change when a window disappears, even though nobody has drawn anything.
    const uint64_t before = display::PixelVersion();
    DestroyWindow(prompt);
    EXPECT_NE(display::PixelVersion(), before);
    EXPECT_EQ(At(110, 60), Red);  // the saver's own pixels, not drawn again

    // Hiding the saver reveals the blue that was painted while the other window was covered: a
    // surface keeps its picture even when none of it shows.
    ShowWindow(saver, SW_HIDE);
    EXPECT_EQ(At(10, 10), Blue);
    EXPECT_EQ(At(100, 100), display::BlackEntry);  // where no window is
}

TEST_F(CompositionTest, ChildDrawsIntoItsTopLevelSurfaceClippedToItself)
{
    const HWND dialog = Popup(20, 20, 100, 80);
    Paint(dialog, Blue);
    const HWND child = Child(dialog, 1, 90, 10, 30, 10);  // sticks out on the right
    const HDC dc = GetDC(child);
    const HBRUSH brush = CreateSolidBrush(PALETTEINDEX(Green));
    // Larger than the child on all sides, so the clipping alone decides where the green ends.
    RECT everything{-100, -100, 1000, 1000};
    FillRect(dc, &everything, brush);
    DeleteObject(brush);
    ReleaseDC(child, dc);
    // On screen the child begins at column 20 + 90 = 110 and would run to 139, but the dialog ends
    // at 119. Its rows are 30 to 39, so row 35 crosses it and row 29 lies just above.
    EXPECT_EQ(At(20 + 89, 35), Blue);
    EXPECT_EQ(At(20 + 90, 35), Green);
    EXPECT_EQ(At(20 + 99, 35), Green);
    EXPECT_EQ(At(20 + 100, 35), display::BlackEntry);  // outside the dialog
    EXPECT_EQ(At(20 + 95, 29), Blue);                  // above the child
    // Moving the dialog keeps its picture.
    MoveWindow(dialog, 0, 0, 100, 80, TRUE);
    // With the dialog at the origin the child covers columns 90 to 99 and rows 10 to 19, and
    // nothing was painted again after the move.
    EXPECT_EQ(At(95, 15), Green);
    EXPECT_EQ(At(120, 35), display::BlackEntry);
}

TEST_F(CompositionTest, DesktopContextDrawsNothing)
{
    const HDC dc = GetDC(GetDesktopWindow());
    // The desktop's context still answers questions about the device; just the drawing is without
    // effect, so the white fill leaves the screen black.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), Width);
    PatBlt(dc, 0, 0, Width, Height, WHITENESS);
    ReleaseDC(GetDesktopWindow(), dc);
    EXPECT_EQ(At(5, 5), display::BlackEntry);
}

TEST_F(CompositionTest, DefaultEraseFillsWithTheClassBrush)
{
    Register("Brushed", 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const HWND window = Popup(0, 0, 50, 50);
    Paint(window, Green);
    const HWND brushed = Popup(0, 0, 50, 50, 0, 0, "Brushed");
    // Green goes on first, so that black at the end proves the erase happened and is not simply
    // the surface's initial content.
    Paint(brushed, Green);
    const gdi::Counts before = gdi::GetCounts();
    Drain();
    const std::vector<Seen> erases = Only(WM_ERASEBKGND);
    ASSERT_EQ(erases.size(), 2u);
    EXPECT_NE(erases[0].wParam, 0);  // a context for the window
    EXPECT_EQ(At(10, 10), display::BlackEntry);
    const gdi::Counts after = gdi::GetCounts();
    // Handling the erases must release as many contexts as it obtains. Differences are compared
    // because Paint has already used some.
    EXPECT_EQ(after.contextsObtained - before.contextsObtained,
              after.contextsReleased - before.contextsReleased);
}

}  // namespace
