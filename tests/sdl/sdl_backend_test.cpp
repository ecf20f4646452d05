// Unit tests of the SDL backend's display-free parts: key and text
// translation, event translation with its warp handling, pixel conversion,
// and what the window frames of the layer's windows (on the headless layer).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/backends/sdl/sdl_convert.h"
#include "platform/backends/sdl/sdl_events.h"
#include "platform/backends/sdl/sdl_frame.h"
#include "platform/backends/sdl/sdl_keys.h"
#include "platform/frame_out.h"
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

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    return e;
}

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
    EXPECT_EQ(up[0].key, VK_F1 + 3);
    EXPECT_TRUE(up[0].alt);
    auto plain = Feed(t, Key(SDL_KEYDOWN, SDLK_q, KMOD_LSHIFT | KMOD_CTRL));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_FALSE(plain[0].alt);
}

TEST(EventTranslation, TextBecomesOneEventPerCharacter)
{
    EventTranslator t;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC\xD0\xBF");  // a, é, €, п
    auto out = Feed(t, e);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::Char);
    EXPECT_EQ(out[0].character, 'a');
    EXPECT_EQ(static_cast<unsigned char>(out[1].character), 0xE9);
    EXPECT_EQ(static_cast<unsigned char>(out[2].character), 0x80);
    EXPECT_EQ(out[3].kind, InputEvent::Kind::Untypable) << "refused, not dropped";
}

TEST(EventTranslation, BackspaceTypesItsCharacterOnTheWayDown)
{
    EventTranslator t;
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
    const Case cases[] = {
        {SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_RIGHT, 3},
        {SDL_BUTTON_X1, 2},   {SDL_BUTTON_X2, 2},     {9, 0},
    };
    for (const Case& c : cases) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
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
            EXPECT_EQ(out[0].x, 105);
            EXPECT_EQ(out[0].y, 206);
        }
    }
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
    auto a = Feed(t, quit);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].kind, InputEvent::Kind::Quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    auto b = Feed(t, close);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].kind, InputEvent::Kind::CloseRequest) << "the layer decides, not the backend";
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
    Feed(t, Motion(50, 50));
    std::deque<InputEvent> out;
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

TEST(Conversion, LooksUpEveryPixelAndHonoursStrideAndPitch)
{
    PixelTable table{};
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 0x010203u);
    // Widths around the eight-pixel step; a source stride and a target pitch
    // wider than the converted width.
    for (int width : {1, 7, 8, 9, 17}) {
        const int height = 3, stride = width + 5, pitchPixels = width + 3;
        std::vector<uint8_t> src(static_cast<size_t>(stride) * height);
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint32_t> dst(static_cast<size_t>(pitchPixels) * height, 0xDEADBEEFu);
        ConvertIndexed(src.data(), stride, width, height, table, dst.data(), pitchPixels * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < pitchPixels; ++x) {
                const uint32_t got = dst[static_cast<size_t>(y) * pitchPixels + x];
                if (x < width)
                    EXPECT_EQ(got, table[src[static_cast<size_t>(y) * stride + x]])
                        << width << " " << x << "," << y;
                else
                    EXPECT_EQ(got, 0xDEADBEEFu)
                        << "wrote past the row: " << width << " " << x << "," << y;
            }
        }
    }
}

TEST(Conversion, ARegionTakesWhatIsOnTheScreenAndFillsTheRest)
{
    // Wide enough for the eight-pixel steps inside a row.
    constexpr int ScreenW = 21, ScreenH = 6;
    std::vector<uint8_t> screen(ScreenW * ScreenH);
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i * 7 + 3);
    PixelTable table{};
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 0x010203u);
    constexpr uint32_t Outside = 0x00ABCDEFu, Untouched = 0xDEADBEEFu;
    struct Case {
        const char* what;
        int left, top, width, height;
    };
    const Case cases[] = {
        {"the whole screen", 0, 0, ScreenW, ScreenH},
        {"inside", 2, 1, 17, 3},
        {"over the top-left corner", -2, -1, 12, 4},
        {"over the bottom-right corner", 9, 3, 15, 5},
        {"larger than the screen on every side", -3, -2, ScreenW + 7, ScreenH + 5},
        {"right of the screen", ScreenW, 0, 4, 3},
        {"above the screen", 0, -4, 9, 3},
        {"one pixel", ScreenW - 1, ScreenH - 1, 1, 1},
    };
    for (const Case& c : cases) {
        const int pitchPixels = c.width + 3;  // a pitch wider than the block
        std::vector<uint32_t> dst(static_cast<size_t>(pitchPixels) * c.height, Untouched);
        ConvertRegion(screen.data(), ScreenW, ScreenH, c.left, c.top, table, Outside, dst.data(),
                      pitchPixels * 4, c.width, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < pitchPixels; ++x) {
                const int sx = c.left + x, sy = c.top + y;
                uint32_t expected = Untouched;
                if (x < c.width) {
                    expected = sx >= 0 && sx < ScreenW && sy >= 0 && sy < ScreenH
                                   ? table[screen[static_cast<size_t>(sy) * ScreenW + sx]]
                                   : Outside;
                }
                if (dst[static_cast<size_t>(y) * pitchPixels + x] != expected && wrong++ < 3)
                    ADD_FAILURE() << c.what << ": pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST(Framing, TheBoundingBoxOfTheWindowsOnTheScreen)
{
    constexpr int W = 640, H = 480;
    struct Case {
        const char* what;
        std::vector<RECT> windows;
        std::optional<Area> previous;
        Area expected;
    };
    const Case cases[] = {
        {"one window", {{50, 60, 488, 304}}, std::nullopt, {50, 60, 438, 244}},
        {"a window opened inside another",
         {{50, 60, 488, 304}, {70, 80, 300, 200}},
         std::nullopt,
         {50, 60, 438, 244}},
        {"a window reaching past another",
         {{50, 60, 488, 304}, {400, 200, 600, 450}},
         std::nullopt,
         {50, 60, 550, 390}},
        {"clipped to the screen",
         {{-20, -10, 100, 100}, {600, 400, 700, 500}},
         std::nullopt,
         {0, 0, W, H}},
        {"a window off the screen counts for nothing",
         {{50, 60, 150, 160}, {700, 10, 800, 20}},
         std::nullopt,
         {50, 60, 100, 100}},
        {"an empty window counts for nothing",
         {{50, 60, 150, 160}, {300, 300, 300, 400}},
         std::nullopt,
         {50, 60, 100, 100}},
        {"nothing shown: what was framed stays", {}, Area{5, 6, 7, 8}, {5, 6, 7, 8}},
        {"nothing shown ever: the whole screen", {}, std::nullopt, {0, 0, W, H}},
        {"only off the screen: what was framed stays",
         {{-100, 0, -1, 50}},
         Area{5, 6, 7, 8},
         {5, 6, 7, 8}},
        {"an empty previous frame is not kept", {}, Area{5, 6, 0, 8}, {0, 0, W, H}},
    };
    for (const Case& c : cases) {
        const Area got = FramingArea(c.windows, W, H, c.previous);
        EXPECT_EQ(got, c.expected)
            << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

class LayerWindows : public window_fixture::WindowTest {};

TEST_F(LayerWindows, OnlyVisibleTopLevelWindowsAreFramed)
{
    const HWND setup = Popup(10, 20, 100, 50);
    Child(setup, 1, 5, 5, 400, 300);  // a child reaching out of its window is clipped by it
    const HWND dialog = Popup(200, 30, 40, 40, setup);
    Popup(0, 0, 300, 190, 0, 0, "Plain", WS_POPUP);  // never shown
    const HWND gone = Popup(250, 150, 50, 40);
    ShowWindow(gone, SW_HIDE);
    const std::vector<RECT> rects = WindowPlaces(frame_out::Build());
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].left, 10);
    EXPECT_EQ(rects[0].bottom, 70);
    EXPECT_EQ(rects[1].left, 200);
    EXPECT_EQ(rects[1].right, 240);
    EXPECT_EQ(FramingArea(rects, Width, Height, std::nullopt), (Area{10, 20, 230, 50}));
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(FramingArea(WindowPlaces(frame_out::Build()), Width, Height, std::nullopt),
              (Area{10, 20, 100, 50}));
}

TEST_F(LayerWindows, TheTitleIsTheActiveWindowsCaption)
{
    const HWND setup = Popup(10, 20, 100, 50);
    SetWindowText(setup, "Orvane Setup");
    EXPECT_EQ(ActiveTitle(frame_out::Build(), "Orvane"), "Orvane Setup");
    const HWND dialog = Popup(20, 30, 40, 40, setup);
    SetWindowText(dialog, "Change Password");
    SetActiveWindow(dialog);
    EXPECT_EQ(ActiveTitle(frame_out::Build(), "Orvane"), "Change Password");
    SetWindowText(dialog, "");
    EXPECT_EQ(ActiveTitle(frame_out::Build(), "Orvane"), "Orvane") << "a window without a caption";
    SetActiveWindow(0);
    EXPECT_EQ(GetActiveWindow(), HWND{0});
    EXPECT_EQ(ActiveTitle(frame_out::Build(), "Orvane"), "Orvane") << "no active window";
}

}  // namespace
}  // namespace sdl_backend
