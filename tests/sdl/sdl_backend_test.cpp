// Unit tests of the SDL backend's display-free parts: key and text
// translation, event translation with its warp handling, pixel conversion,
// and where the desktop windows of the layer's windows go (on the headless layer).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/backends/sdl/sdl_events.h"
#include "platform/backends/sdl/sdl_geometry.h"
#include "platform/backends/sdl/sdl_keys.h"
#include "platform/display_frame.h"
#include "tests/window_fixture.h"

namespace sdl_backend {
namespace {

TEST(VirtualKeys, MapsTheKeysTheProgramUses)
{
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        WPARAM expected;
    };
    // Letters map to their capitals, and function keys count up from VK_F1, so F12 is VK_F1 + 11.
    // The left and right Shift, Ctrl and Alt keys share one code each, and keypad digits run from
    // 0x60 to 0x69. A key with no counterpart gives UnknownVirtualKey rather than some other key's
    // code.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F1 + 11},
        {SDLK_F13, SDL_SCANCODE_F13, VK_F1 + 12},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
        {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
        {SDLK_END, SDL_SCANCODE_END, VK_END},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
        {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 0xBC},
        // A layout whose digit row types '&' unshifted still gives the digit.
        {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, UnknownVirtualKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFor(c.sym, c.scancode), c.expected) << SDL_GetKeyName(c.sym);
}

// The translation looks at both the symbol and the scancode, so the scancode is filled in from
// SDL's keymap. Other fields stay zero.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    return e;
}

// x and y count from the window's corner, as SDL reports them. The screen position comes from the
// WindowOrigin given to Feed.
SDL_Event Motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Returns what this one event produced, since the queue is new on each call. The translator is
// passed by reference and keeps its memory of the pointer between calls, on which the motion and
// warp tests depend. The default origin is 0, 0 with window 0.
std::deque<InputEvent> Feed(EventTranslator& t, const SDL_Event& e, WindowOrigin origin = {})
{
    std::deque<InputEvent> out;
    t.Translate(e, origin, out);
    return out;
}

TEST(EventTranslation, KeysCarryTheVirtualKeyAndAlt)
{
    EventTranslator t;
    auto down = Feed(t, Key(SDL_KEYDOWN, SDLK_q, KMOD_LALT));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(down[0].key, 'Q');
    EXPECT_TRUE(down[0].alt);
    auto up = Feed(t, Key(SDL_KEYUP, SDLK_F4, KMOD_RALT));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].kind, InputEvent::Kind::KeyUp);
    // F4 is the third key after F1. This case also covers the right Alt key and a key going up.
    EXPECT_EQ(up[0].key, VK_F1 + 3);
    EXPECT_TRUE(up[0].alt);
    // Shift and Ctrl are held here to show that the alt flag follows Alt and not just any
    // modifier.
    auto plain = Feed(t, Key(SDL_KEYDOWN, SDLK_q, KMOD_LSHIFT | KMOD_CTRL));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_FALSE(plain[0].alt);
}

TEST(EventTranslation, TextBecomesOneEventPerCharacter)
{
    EventTranslator t;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Eight bytes of UTF-8 for four characters of 1, 2, 3 and 2 bytes. Four events therefore mean
    // that the text was split by character and not by byte.
    std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC\xD0\xBF");  // a, é, €, п
    auto out = Feed(t, e);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::Char);
    EXPECT_EQ(out[0].character, 'a');
    // Where char is signed, 0xE9 would compare as -23, hence the cast. The characters come out in
    // a single-byte code page, in which the euro sign is 0x80 and the Cyrillic letter has no
    // place.
    EXPECT_EQ(static_cast<unsigned char>(out[1].character), 0xE9);
    EXPECT_EQ(static_cast<unsigned char>(out[2].character), 0x80);
    EXPECT_EQ(out[3].kind, InputEvent::Kind::Untypable) << "refused, not dropped";
}

TEST(EventTranslation, BackspaceTypesItsCharacterOnTheWayDown)
{
    EventTranslator t;
    // SDL sends no text event for Backspace, so the translator adds the Char itself, after the
    // KeyDown. The release gives the KeyUp alone, or one press would erase twice.
    auto down = Feed(t, Key(SDL_KEYDOWN, SDLK_BACKSPACE, 0));
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(down[1].kind, InputEvent::Kind::Char);
    EXPECT_EQ(down[1].character, '\b');
    EXPECT_EQ(Feed(t, Key(SDL_KEYUP, SDLK_BACKSPACE, 0)).size(), 1u);
}

TEST(EventTranslation, ButtonsAndWheel)
{
    struct Case {
        Uint8 sdlButton;
        int expected;  // 0: not reported
    };
    // The two extra buttons are reported as the middle one, and a number SDL has no name for gives
    // no event at all.
    const Case cases[] = {
        {SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_RIGHT, 3},
        {SDL_BUTTON_X1, 2},   {SDL_BUTTON_X2, 2},     {9, 0},
    };
    for (const Case& c : cases) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            // A new translator for each pass, so that no button or pointer state carries over from
            // one case to the next.
            EventTranslator t;
            auto out = Feed(t, Button(type, c.sdlButton, 5, 6), WindowOrigin{100, 200});
            if (c.expected == 0) {
                EXPECT_TRUE(out.empty()) << int(c.sdlButton);
                continue;
            }
            ASSERT_EQ(out.size(), 1u) << int(c.sdlButton);
            EXPECT_EQ(out[0].kind, type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                               : InputEvent::Kind::ButtonUp);
            EXPECT_EQ(out[0].button, c.expected);
            // The window's corner plus the point within it: 100 + 5 and 200 + 6.
            EXPECT_EQ(out[0].x, 105);
            EXPECT_EQ(out[0].y, 206);
        }
    }
    // Turning the wheel gives no event.
    EventTranslator t;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    EXPECT_TRUE(Feed(t, wheel).empty());
}

TEST(EventTranslation, QuitAndTheWindowsCloseRequest)
{
    EventTranslator t;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_QUIT and a window's close button give different kinds: the first is a Quit, the second a
    // request that names the window it is for.
    auto a = Feed(t, quit);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].kind, InputEvent::Kind::Quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    auto b = Feed(t, close);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].kind, InputEvent::Kind::CloseRequest) << "the layer decides, not the backend";
    EXPECT_EQ(b[0].window, 0u) << "the cover's: the program's window as a whole";
    // The third member of the origin is the id of the layer's window. It is copied into the event,
    // so a close request reaches the right one of several windows.
    auto c = Feed(t, close, WindowOrigin{10, 20, 7});
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].window, 7u) << "a desktop window's: the layer's window it shows";
    // The same event with another window code gives nothing, so it is the close code that counts
    // and not the event type.
    close.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(Feed(t, close).empty());
}

TEST(EventTranslation, MotionIsInScreenCoordinatesAndReportedOncePerPlace)
{
    EventTranslator t;
    // The first motion is always reported, even with no movement: it is where
    // the pointer was when the window appeared.
    auto first = Feed(t, Motion(10, 20), WindowOrigin{1920, 0});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind, InputEvent::Kind::MouseMove);
    // 1920 + 10. The same place reported again is then dropped, while one pixel further counts as
    // a move.
    EXPECT_EQ(first[0].x, 1930);
    EXPECT_EQ(first[0].y, 20);
    EXPECT_TRUE(Feed(t, Motion(10, 20), WindowOrigin{1920, 0}).empty());
    auto moved = Feed(t, Motion(11, 20), WindowOrigin{1920, 0});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].x, 1931);
}

TEST(EventTranslation, AWarpIsReportedOnceAndItsEchoDropped)
{
    EventTranslator t;
    // Uses up the first motion, which is reported whatever it is, so that the later results come
    // from the warp handling alone.
    Feed(t, Motion(50, 50));
    std::deque<InputEvent> out;
    // Puts the move in the queue at once and remembers the target as the last place. The echo then
    // reports a place already known and is dropped, or the program would see the warp twice.
    t.Warped(300, 400, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::MouseMove);
    EXPECT_EQ(out[0].x, 300);
    EXPECT_EQ(out[0].y, 400);
    EXPECT_TRUE(Feed(t, Motion(300, 400)).empty());   // the server's echo of the warp
    EXPECT_EQ(Feed(t, Motion(301, 400)).size(), 1u);  // a real move after it
    // Back at the warp target after moving away is a real move again.
    EXPECT_EQ(Feed(t, Motion(300, 400)).size(), 1u);
}

// Sets just the place and how it was chosen. The other members keep their defaults.
FrameWindow Shown(RECT place, Placed placed = Placed::AtPlace)
{
    FrameWindow window;
    window.place = place;
    window.placed = placed;
    return window;
}

// For a window placed by itself or from its owner. An anchor pairs a corner in the layer's
// coordinates with the desktop point where that corner is shown.
PlacedFrom On(const Area& monitor, std::optional<Anchor> owner = std::nullopt)
{
    return PlacedFrom{monitor, owner, std::nullopt, std::nullopt};
}

// For a window placed beside another one. `window` is already a desktop area, so it is not scaled
// again.
PlacedFrom NextTo(const Area& window, const Area& monitor)
{
    return PlacedFrom{monitor, std::nullopt, window, monitor};
}

// The setup dialog (438 x 244 at 51, 52) and what it opens, on a 1280 x 720
// monitor and on one beside it.
TEST(DesktopPlaces, ScaledWindowsArePlacedAsTheLayerPlacedThem)
{
    const Area monitor{0, 0, 1280, 720};
    const Area second{1280, 0, 1920, 1080};
    const RECT setup{51, 52, 489, 296};
    const RECT dialog{63, 78, 332, 233};  // 12, 26 from the setup's corner
    // The setup dialog at scale 2 is shown at 102, 104.
    const Anchor setupAt{POINT{51, 52}, 102, 104};
    // The anchor plus twice the distance: 102 + 2 * 12 = 126 and 104 + 2 * 26 = 156. The size
    // doubles from 269 x 155 to 538 x 310.
    const Area dialogAt{126, 156, 538, 310};
    struct Case {
        const char* what;
        FrameWindow window;
        // At scale 1 the place is taken as it is, even off the monitor, unless the window belongs
        // to or goes beside a scaled one. From 2 up the result is fitted to the monitor.
        int scale;
        // With an owner the distance is measured from the owner's corner, otherwise from the
        // monitor's: on the second monitor 1331 - 1280 = 51, doubled to 102, gives 1382. A window
        // marked Centred at scale 2 ignores its owner: (1280 - 400) / 2 = 440.
        PlacedFrom from;
        // An unowned window that doesn't fit is centred: 600 * 2 + 876 passes 1280, so x is (1280
        // - 876) / 2 = 202. An owned one is pushed back instead: 102 + 2 * 349 = 800 would end at
        // 1338, so x becomes 1280 - 538 = 742.
        Area expected;
    };
    // Beside leaves a gap of 8 pixels times the scale: 400 + 16 = 416 to the right, 800 - 16 - 200
    // = 584 to the left, 300 + 16 = 316 below. Where no side has room, the right with its 642
    // pixels beats the left with 100, and the window is pulled back to 1280 - 800 = 480, over its
    // neighbour.
    const Case cases[] = {
        {"scale 1: its place, centred or not",
         Shown(setup, Placed::Centred),
         1,
         On(monitor),
         {51, 52, 438, 244}},
        {"scale 1 off the monitor: still its place",
         Shown(RECT{-30, 600, 408, 844}),
         1,
         On(monitor),
         {-30, 600, 438, 244}},
        {"scale 1, owned by a scaled window: from its corner",
         Shown(dialog),
         1,
         On(monitor, setupAt),
         {114, 130, 269, 155}},
        {"scale 1 beside a scaled window: beside its desktop window",
         Shown(RECT{340, 78, 768, 492}, Placed::Beside),
         1,
         NextTo(dialogAt, monitor),
         {672, 156, 428, 414}},
        {"scale 2: as far from the monitor's corner, scaled",
         Shown(setup),
         2,
         On(monitor),
         {102, 104, 876, 488}},
        {"on a second monitor, from its corner",
         Shown(RECT{1331, 52, 1769, 296}),
         2,
         On(second),
         {1382, 104, 876, 488}},
        {"scale 2 where that does not fit: centred",
         Shown(RECT{600, 400, 1038, 644}),
         2,
         On(monitor),
         {202, 116, 876, 488}},
        {"scale 3, larger than the monitor: at its corner",
         Shown(setup),
         3,
         On(monitor),
         {0, 0, 1314, 732}},
        {"owned: from its owner's corner, the distance scaled", Shown(dialog), 2,
         On(monitor, setupAt), dialogAt},
        {"owned, near the monitor's edge: kept on it",
         Shown(RECT{400, 300, 669, 455}),
         2,
         On(monitor, setupAt),
         {742, 410, 538, 310}},
        {"centred by the layer: centred on its monitor",
         Shown(RECT{500, 300, 700, 400}, Placed::Centred),
         2,
         On(monitor, setupAt),
         {440, 260, 400, 200}},
        {"beside, room to the right",
         Shown(RECT{0, 0, 100, 50}, Placed::Beside),
         2,
         NextTo(Area{100, 100, 300, 200}, monitor),
         {416, 100, 200, 100}},
        {"beside, no room to the right: to the left",
         Shown(RECT{0, 0, 100, 50}, Placed::Beside),
         2,
         NextTo(Area{800, 100, 300, 200}, monitor),
         {584, 100, 200, 100}},
        {"beside, room only below",
         Shown(RECT{0, 0, 300, 50}, Placed::Beside),
         2,
         NextTo(Area{100, 100, 1000, 200}, monitor),
         {100, 316, 600, 100}},
        {"beside, room nowhere: the wider side",
         Shown(RECT{0, 0, 400, 300}, Placed::Beside),
         2,
         NextTo(Area{100, 50, 538, 310}, monitor),
         {480, 50, 800, 600}},
    };
    for (const Case& c : cases) {
        const Area got = FirstArea(c.window, c.scale, c.from);
        EXPECT_EQ(got, c.expected)
            << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

TEST(DesktopPlaces, MovesGoBothWaysThroughTheAnchor)
{
    const Area monitor{0, 0, 1280, 720};
    // The layer's corner 51, 52 is shown at 102, 104. A move to 61, 57 gives 102 + 2 * 10 = 122
    // and 104 + 2 * 5 = 114. A move to 451 would give 902 and end past the monitor, so x is held
    // at 1280 - 876 = 404.
    const Anchor anchor{POINT{51, 52}, 102, 104};
    // The layer moves its window by 10, 5: the desktop's moves by twice that.
    EXPECT_EQ(FollowedArea(RECT{61, 57, 499, 301}, 2, anchor, monitor), (Area{122, 114, 876, 488}));
    // Not off the monitor, scaled; at scale 1 anywhere the layer puts it.
    EXPECT_EQ(FollowedArea(RECT{451, 52, 889, 296}, 2, anchor, monitor),
              (Area{404, 104, 876, 488}));
    EXPECT_EQ(FollowedArea(RECT{-30, 600, 408, 844}, 1, Anchor{POINT{51, 52}, 51, 52}, monitor),
              (Area{-30, 600, 438, 244}));
    // A drag by 100, 50 on the desktop moves the layer's window by half as much.
    const POINT dragged = LayerCornerAt(202, 154, anchor, 2);
    // The inverse of the above: 51 + (202 - 102) / 2 = 101 and 52 + (154 - 104) / 2 = 77.
    EXPECT_EQ(dragged.x, 101);
    EXPECT_EQ(dragged.y, 77);
    // The anchor's own point comes back unchanged, so a desktop window that hasn't moved doesn't
    // shift the layer's window.
    const POINT same = LayerCornerAt(102, 104, anchor, 2);
    EXPECT_EQ(same.x, 51);
    EXPECT_EQ(same.y, 52);
}

class LayerWindows : public window_fixture::WindowTest {};

TEST_F(LayerWindows, OnlyVisibleTopLevelWindowsAreShownEachWithItsOwnPlaceAndId)
{
    const HWND setup = Popup(10, 20, 100, 50);
    // Larger than its parent on purpose: the parent's place must stay 100 x 50 and not grow to
    // take in the child.
    Child(setup, 1, 5, 5, 400, 300);  // a child is part of its window, not a window of its own
    const HWND dialog = Popup(200, 30, 40, 40, setup);
    Popup(0, 0, 300, 190, 0, 0, "Plain", WS_POPUP);  // never shown
    // Shown first and then hidden, unlike the popup above, which lacks WS_VISIBLE from the start.
    // Both must be missing from the list.
    const HWND gone = Popup(250, 150, 50, 40);
    ShowWindow(gone, SW_HIDE);
    const std::vector<FrameWindow> windows = display_frame::Build().windows;
    ASSERT_EQ(windows.size(), 2u);
    // Popup takes a position and a size, a RECT holds edges: 10 + 100 = 110 and 20 + 50 = 70.
    EXPECT_TRUE(SamePlace(windows[0].place, RECT{10, 20, 110, 70}));
    EXPECT_TRUE(SamePlace(windows[1].place, RECT{200, 30, 240, 70}));
    EXPECT_NE(windows[0].id, 0u);
    EXPECT_NE(windows[0].id, windows[1].id);
    EXPECT_EQ(windows[0].owner, 0u);
    EXPECT_EQ(windows[1].owner, windows[0].id) << "the dialog stays above its owner";
    // A new window in the handle of one that went is another window.
    const uint32_t before = windows[1].id;
    DestroyWindow(dialog);
    const HWND again = Popup(200, 30, 40, 40, setup);
    // A precondition for the last check: with the handle the same, the id is what tells the new
    // window from the old one.
    EXPECT_EQ(again, dialog) << "the handle is reused";
    ASSERT_EQ(display_frame::Build().windows.size(), 2u);
    EXPECT_NE(display_frame::Build().windows[1].id, before);
}

TEST_F(LayerWindows, EachWindowCarriesItsCaptionAndWhetherItIsActive)
{
    const HWND setup = Popup(10, 20, 100, 50);
    // Both captions are set after the windows exist, so the frame has to carry the current text
    // and not the one given at creation.
    SetWindowText(setup, "Orvane Setup");
    const HWND dialog = Popup(20, 30, 40, 40, setup);
    SetWindowText(dialog, "Change Password");
    SetActiveWindow(dialog);
    std::vector<FrameWindow> windows = display_frame::Build().windows;
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].title, "Orvane Setup");
    EXPECT_EQ(windows[1].title, "Change Password");
    EXPECT_FALSE(windows[0].active);
    EXPECT_TRUE(windows[1].active);
    SetActiveWindow(0);
    // Build returns a snapshot, so it has to be called again to see the change of active window.
    windows = display_frame::Build().windows;
    EXPECT_FALSE(windows[0].active || windows[1].active) << "no active window";
}

TEST_F(LayerWindows, TheCaptionButNotItsBoxMovesAWindow)
{
    const HWND framed =
        Popup(10, 20, 200, 100, 0, 0, "Plain", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    Popup(10, 150, 50, 40);
    const std::vector<FrameWindow> windows = display_frame::Build().windows;
    ASSERT_EQ(windows.size(), 2u);
    // The id in a frame is the window's serial and not its handle. The check also makes sure that
    // the points below are tried on the framed window.
    ASSERT_EQ(windows[0].id, window_table::SerialOf(framed));
    struct Case {
        const char* what;
        int x, y, scale;
        bool drags;
    };
    // Points count from the window's own corner, in desktop pixels. They are divided by the scale
    // before the test: 200, 24 at scale 2 is 100, 12 in the layer, the same spot as in the first
    // case, and 20, 24 is the box again.
    const Case cases[] = {
        {"the caption's middle", 100, 12, 1, true},
        {"the caption's right end", 195, 12, 1, true},
        {"the system-menu box", 10, 12, 1, false},
        {"the frame above the caption", 100, 2, 1, false},
        {"below the caption", 100, 30, 1, false},
        {"the caption's middle, scaled", 200, 24, 2, true},
        {"the box, scaled", 20, 24, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InDragArea(windows[0], c.x, c.y, c.scale), c.drags) << c.what;
    EXPECT_FALSE(InDragArea(windows[1], 25, 5, 1)) << "a window without a caption";
}

}  // namespace
}  // namespace sdl_backend
