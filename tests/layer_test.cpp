// Opening the layer afresh: nothing any module kept before is there after,
// whatever it was, and the numbers the display knows windows by go on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/drawing/display.h"
#include "platform/drawing/gdi.h"
#include "platform/layer.h"
#include "platform/system/local_memory.h"
#include "platform/system/profile.h"
#include "platform/windows/timers.h"
#include "platform/windows/user.h"
#include "tests/window_fixture.h"

namespace {

using window_fixture::WindowTest;

// A test leaves something on one layer, calls Reopen and looks at the next one. Handles and
// serials needed afterwards have to be taken before Reopen.
class LayerTest : public WindowTest {
protected:
    // A fresh layer with the class the tests make windows of ("Clicks" stays unregistered).
    static void Reopen()
    {
        platform::Open(headless::Ops(), platform::Screen{Width, Height});
        // Classes go with the old layer, so without this the Popup calls after a reopening would
        // have no class to make their windows of.
        Register("Plain", 0, 0);
    }
};

TEST_F(LayerTest, AFreshLayerKeepsNothingOfTheOneBefore)
{
    // Each case is a pair: leave makes the change on the old layer, gone returns true when the new
    // one shows no trace of it.
    struct Case {
        const char* what;
        std::function<void()> leave;  // on the layer before
        std::function<bool()> gone;   // on the fresh one
    };
    // Static, so that one lambda can set them and another can read them across the reopening
    // without a capture.
    static HWND window;
    static HPALETTE palette;
    // The "Clicks" case has to stay first: it uses the class the fixture registered, and Reopen
    // does not register it again.
    const Case cases[] = {
        {"a window and its class", [] { window = Popup(0, 0, 10, 10, 0, 0, "Clicks"); },
         [] {
             WNDCLASS again{};
             again.lpfnWndProc = DefWindowProc;
             // Registering a name that is already taken fails, so success here shows that the old
             // class went too.
             again.lpszClassName = "Clicks";
             return IsWindow(window) == FALSE && RegisterClass(&again) != 0;
         }},
        {"a timer", [] { SetTimer(Popup(0, 0, 10, 10), 1, 5, nullptr); },
         [] {
             timers::Due due{};
             return !timers::Next(GetTickCount(), &due);
         }},
        {"timers refused", [] { timers::RefuseNew(true); },
         [] { return SetTimer(Popup(0, 0, 10, 10), 1, 5, nullptr) != 0; }},
        {"a palette and a context",
         [] {
             LOGPALETTE logical{0x300, 1, {}};
             palette = CreatePalette(&logical);
             // The context is left unreleased on purpose, so that there is a count for the fresh
             // layer to lose.
             GetDC(Popup(0, 0, 10, 10));
         },
         [] {
             const gdi::Counts counts = gdi::GetCounts();
             return counts.liveObjects == 0 && counts.contextsObtained == 0 &&
                    DeleteObject(palette) == FALSE;
         }},
        {"a system colour changed",
         [] {
             display::SystemPalette()[display::FirstFreeEntry] = display::Rgb{1, 2, 3};
         },
         [] { return display::SystemPalette()[display::FirstFreeEntry].red == 0; }},
        {"a key held",
         [] {
             // The key needs a window and a drained queue before it counts as held; scripting it
             // alone would leave nothing to forget.
             headless::Script(headless::KeyDown(0, VK_SHIFT));
             Popup(0, 0, 10, 10);
             Drain();
         },
         [] { return !window_table::KeyHeld(VK_SHIFT); }},
        {"a message posted", [] { PostMessage(0, WM_USER, 0, 0); },
         [] {
             // The first message is a hidden window's timer's, not the one
             // posted before.
             SetTimer(Popup(0, 0, 10, 10, 0, 0, "Plain", WS_POPUP), 1, 5, nullptr);
             // Posted messages come before timers, so a surviving WM_USER would be taken here in
             // place of WM_TIMER.
             MSG message{};
             GetMessage(&message, 0, 0, 0);
             return message.message == WM_TIMER;
         }},
        {"the settings files bound to none", [] { profile::Bind(profile::Binding::NoFile); },
         [] { return !profile::ResolvePath("control.ini").empty(); }},
        {"blocks refused", [] { local_memory::FailAfter(0); },
         [] {
             void* block = LocalAlloc(LMEM_FIXED, 8);
             LocalFree(block);
             return block != nullptr;
         }},
    };
    for (const Case& c : cases) {
        c.leave();
        Reopen();
        EXPECT_TRUE(c.gone()) << c.what;
        // Opens once more, because gone itself leaves windows, timers or a class behind that the
        // next case must not meet.
        Reopen();
    }
}

TEST_F(LayerTest, WindowNumbersGoOnAcrossAFreshLayer)
{
    const HWND before = Popup(0, 0, 10, 10);
    // Read before the reopening, while the handle still names the old window.
    const uint32_t serial = window_table::SerialOf(before);
    Reopen();
    const HWND after = Popup(0, 0, 10, 10);
    // The handle repeats, so it cannot tell the old window from the new one; the growing serial
    // can.
    ASSERT_EQ(after, before) << "the handle is the first again";
    EXPECT_GT(window_table::SerialOf(after), serial) << "a backend may still know the old one";
}

}  // namespace
