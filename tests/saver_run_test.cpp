// The saver run as a user meets it, on the headless backend: the corner that
// keeps it from starting, the input that ends it, the password prompt, and
// the lock: with protection on, nothing but the password ends it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "entry/entry.h"
#include "entry/program_state.h"
#include "password/password_prompt.h"
#include "password/password_store.h"
#include "platform/drawing/gdi.h"
#include "platform/driver/headless_driver.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"
#include "platform/windows/window.h"
#include "saver/saver_class.h"
#include "test_support.h"

namespace {

using headless::CloseRequest;
using headless::Disturb;
using headless::Disturbance;
using headless::KeyDown;
using headless::MoveBy;
using headless::MoveTo;
using headless::Press;
using headless::Step;
using test_support::ScratchFolder;

constexpr uint64_t End = 4000;

class SaverRun : public test_support::HeadlessProgram {
protected:
    void SetUp() override { Start(640, 480); }

    void Settings(const std::string& lines) { folder.Write("control.ini", lines); }

    void ProtectWith(const char* password)
    {
        Settings("[Screen Saver.Orvane]\nPWProtected=1\n");
        LoadSaverSettings();
        if (password != nullptr) StorePassword(password);
    }

    // Runs the saver with the script; returns the exit code and records when
    // it ended (End when nothing ended it).
    int Run(std::vector<Step> script, int16_t cursorX = 320, int16_t cursorY = 240)
    {
        headless::PlaceCursor(cursorX, cursorY);
        headless::Script(std::move(script));
        headless::EndAt(End);
        const int code = WinMain(1, 0, "/s", 1);
        endedAt = headless::Elapsed();
        return code;
    }
    bool EndedByInput() const { return endedAt < End; }

    uint64_t endedAt = 0;
};

TEST_F(SaverRun, CornerKeepsTheSaverFromStarting)
{
    struct Case {
        int16_t x, y;
        bool starts;
    };
    for (Case c : {Case{610, 450, false}, Case{609, 479, true}, Case{639, 449, true},
                   Case{639, 479, false}}) {
        SetUp();
        const int code = Run({}, c.x, c.y);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(SaverWindowHandle != 0, c.starts) << c.x << "," << c.y;
    }
}

TEST_F(SaverRun, MouseMovementOfMoreThanThreePixelsEndsIt)
{
    struct Case {
        std::vector<Step> script;
        bool ends;
        const char* what;
    };
    const Case cases[] = {
        {{MoveTo(100, 50, 50)}, false, "the first move never ends it"},
        {{MoveBy(100, 1, 0), MoveBy(200, 2, 1)}, false, "3 pixels from the anchor"},
        {{MoveBy(100, 1, 0), MoveBy(200, 2, 2)}, true, "4 pixels"},
        {{MoveBy(100, 1, 0), MoveBy(200, 1, 1), MoveBy(300, 1, 0), MoveBy(400, -2, -1)},
         false,
         "creeping back"},
        {{MoveBy(100, 1, 0), MoveBy(200, 1, 1), MoveBy(300, 1, 1)}, true, "2+1+1 in steps"},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(Run(c.script), 0);
        EXPECT_EQ(EndedByInput(), c.ends) << c.what;
    }
}

TEST_F(SaverRun, AnyKeyEndsIt)
{
    for (const Step& key : {KeyDown(300, 'A'), KeyDown(300, VK_SPACE), KeyDown(300, VK_SHIFT),
                            KeyDown(300, 'X', true)}) {
        SetUp();
        EXPECT_EQ(Run({key}), 0);
        EXPECT_TRUE(EndedByInput());
        EXPECT_LT(endedAt, 400u);
    }
}

TEST_F(SaverRun, AButtonNudgesTheCursorAndEndsIt)
{
    struct Case {
        int16_t x, y;
        int button;
        int16_t endX, endY;
    };
    for (Case c : {Case{100, 100, 1, 101, 101}, Case{200, 50, 3, 201, 51}, Case{5, 5, 2, 6, 6},
                   Case{639, 479, 1, 638, 478}}) {
        SetUp();
        // In the corner the saver refuses to start; move there after it has.
        std::vector<Step> script{MoveTo(100, c.x, c.y), Press(200, c.button)};
        EXPECT_EQ(Run(script), 0);
        EXPECT_TRUE(EndedByInput());
        POINT cursor;
        GetCursorPos(&cursor);
        EXPECT_EQ(cursor.x, c.endX);
        EXPECT_EQ(cursor.y, c.endY);
    }
}

TEST_F(SaverRun, ScreenSaveAndCloseCommandsAreRefused)
{
    Settings("");
    LoadSaverSettings();
    ASSERT_TRUE(CreateSaverWindow(1, 0, 1, "/s"));
    EXPECT_EQ(SendMessage(SaverWindowHandle, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(SendMessage(SaverWindowHandle, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_TRUE(IsWindow(SaverWindowHandle));
    DestroyWindow(SaverWindowHandle);
}

TEST_F(SaverRun, DeactivationActsAsTheMouseRule)
{
    Settings("");
    LoadSaverSettings();
    ASSERT_TRUE(CreateSaverWindow(1, 0, 1, "/s"));
    const HWND saver = SaverWindowHandle;
    SendMessage(saver, WM_ACTIVATE, 0, 0);  // another window took the activation
    EXPECT_EQ(AnchorSet, 1);
    EXPECT_EQ(ClosingInProgress, 0);
    SetCursorPos(MouseAnchor.x + 2, MouseAnchor.y + 1);
    SendMessage(saver, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(ClosingInProgress, 0) << "still within 3 pixels";
    SetCursorPos(MouseAnchor.x + 2, MouseAnchor.y + 2);
    SendMessage(saver, WM_ACTIVATE, 0, 0);
    EXPECT_EQ(ClosingInProgress, 1) << "4 pixels: the close request";
    DestroyWindow(saver);
}

TEST_F(SaverRun, WithoutProtectionTheFirstInputCloses)
{
    Settings("[Screen Saver.Orvane]\nPWProtected=0\n");
    EXPECT_EQ(Run({KeyDown(500, 'Q')}), 0);
    EXPECT_EQ(endedAt, 500u);
}

TEST_F(SaverRun, RightPasswordInAnyCaseCloses)
{
    ProtectWith("Secret7");
    std::vector<Step> script{KeyDown(300, 'K')};
    for (const Step& s : headless::Text(600, "sEcReT7")) script.push_back(s);
    script.push_back(KeyDown(700, VK_RETURN));
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(endedAt, 700u);
}

TEST_F(SaverRun, WrongPasswordShowsTheBoxThenTheSaverGoesOn)
{
    ProtectWith("Secret7");
    std::vector<Step> script{KeyDown(300, 'K')};
    for (const Step& s : headless::Text(600, "wrong")) script.push_back(s);
    script.push_back(KeyDown(700, VK_RETURN));  // the prompt: wrong
    script.push_back(KeyDown(900, VK_RETURN));  // the incorrect-password box: OK
    // The next input opens a fresh prompt with an empty field.
    script.push_back(KeyDown(1500, 'K'));
    for (const Step& s : headless::Text(1700, "secret7")) script.push_back(s);
    script.push_back(KeyDown(1800, VK_RETURN));
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(endedAt, 1800u);
}

// The prompt takes typed text as the change-password dialog does: a character
// the ANSI set lacks is refused with a beep and leaves the rest as typed, so
// "пароль1" is not "1" and a dropped character never makes a password right.
TEST_F(SaverRun, TypedCharactersTheSetLacksAreRefusedInThePrompt)
{
    // €uro‘1’ in the ANSI set.
    const char* stored =
        "\x80uro\x91"
        "1\x92";
    struct Case {
        const char* typed;  // UTF-8
        bool unlocks;
        int beeps;
    };
    const Case cases[] = {
        {"\xE2\x82\xACuro\xE2\x80\x98"
         "1\xE2\x80\x99",
         true, 0},
        {"\xD0\xBF\xE2\x82\xACuro\xE2\x80\x98"
         "1\xE2\x80\x99\xD1\x8F",
         true, 2},                         // п, я refused
        {"\xE2\x82\xACuro'1'", false, 0},  // not the curly marks
        {"uro\xE2\x80\x98"
         "1\xE2\x80\x99",
         false, 0},  // the euro sign counts
        {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"
         "1",
         false, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        ProtectWith(stored);
        std::vector<Step> script{KeyDown(300, 'K'), headless::KeyUp(310, 'K')};
        for (const Step& s : headless::Typed(600, c.typed)) script.push_back(s);
        script.push_back(KeyDown(700, VK_RETURN));
        script.push_back(KeyDown(900, VK_RETURN));  // the incorrect-password box, if it is there
        EXPECT_EQ(Run(script), 0);
        EXPECT_EQ(EndedByInput(), c.unlocks) << c.typed;
        EXPECT_EQ(headless::BeepCount(), c.beeps) << c.typed;
    }
}

TEST_F(SaverRun, TheKeyThatOpensThePromptTypesNothingIntoIt)
{
    // A real keyboard sends the key's character right after its key-down; a
    // punctuation key's character depends on the layout.
    for (auto [key, character] :
         {std::pair<WPARAM, const char*>{'A', "a"}, {0xBE, "."}, {VK_SPACE, " "}}) {
        SetUp();
        ProtectWith("abc");
        std::vector<Step> script{KeyDown(300, key)};
        for (const Step& s : headless::Text(300, character)) script.push_back(s);
        script.push_back(headless::KeyUp(310, key));
        for (const Step& s : headless::Text(600, "abc")) script.push_back(s);
        script.push_back(KeyDown(700, VK_RETURN));
        EXPECT_EQ(Run(script), 0);
        EXPECT_EQ(endedAt, 700u) << "the field held only what was typed into the prompt: "
                                 << character;
    }
}

TEST_F(SaverRun, CancelLetsTheSaverGoOn)
{
    ProtectWith("abc");
    EXPECT_EQ(Run({KeyDown(300, 'K'), KeyDown(600, VK_ESCAPE)}), 0);
    EXPECT_FALSE(EndedByInput());
}

TEST_F(SaverRun, InputWhileThePromptIsOpenOpensNoSecondPrompt)
{
    ProtectWith("abc");
    std::vector<Step> script{KeyDown(300, 'K'), MoveBy(400, 30, 30), Press(450, 1),
                             MoveBy(500, -40, 10)};
    for (const Step& s : headless::Text(600, "abc")) script.push_back(s);
    script.push_back(KeyDown(700, VK_RETURN));
    // The picture keeps moving behind the prompt: the palette is handed to
    // the display between two moments while it is open.
    std::vector<int> animations;
    headless::Snapshots({350, 650}, [&animations](uint64_t) {
        animations.push_back(gdi::GetCounts().animateCalls);
    });
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(endedAt, 700u) << "one prompt, answered once";
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_GT(animations[1], animations[0]);
}

// The pointer shows over the password prompt, to aim at its buttons, and
// nowhere on the picture. The prompt opens under a still pointer without
// changing it: the look changes with the next move.
TEST_F(SaverRun, ThePointerShowsOnlyOverThePrompt)
{
    ProtectWith("abc");
    struct Moment {
        uint64_t at;
        const char* what;
        bool shown;
    };
    const Moment moments[] = {
        {200, "on the picture", false},
        {350, "the prompt opened under a still pointer", false},
        {450, "over the prompt", true},
        {550, "back on the picture", false},
        {650, "over the prompt again", true},
    };
    // The prompt is in the middle of the screen; the corners are the picture's.
    const std::vector<Step> script{MoveTo(100, 20, 20),   KeyDown(300, 'K'),
                                   MoveTo(400, 320, 240), MoveTo(500, 600, 20),
                                   MoveTo(600, 320, 240), KeyDown(700, VK_ESCAPE)};
    std::vector<uint64_t> at;
    for (const Moment& m : moments) at.push_back(m.at);
    std::vector<bool> shown;
    std::vector<bool> framed;
    std::vector<bool> promptUnder;
    headless::Snapshots(at, [&](uint64_t) {
        shown.push_back(window_table::CurrentCursor() != 0);
        framed.push_back(headless::LastFrame().cursorShown);
        RECT r{};
        const HWND active = GetActiveWindow();
        promptUnder.push_back(active != SaverWindowHandle && GetWindowRect(active, &r) &&
                              r.left <= 320 && 320 < r.right && r.top <= 240 && 240 < r.bottom);
    });
    EXPECT_EQ(Run(script, 20, 20), 0);
    EXPECT_FALSE(EndedByInput());
    ASSERT_EQ(shown.size(), std::size(moments));
    for (size_t i = 0; i < std::size(moments); ++i) {
        EXPECT_EQ(shown[i], moments[i].shown) << moments[i].what;
        EXPECT_EQ(framed[i], moments[i].shown) << moments[i].what;
    }
    EXPECT_TRUE(promptUnder[2]) << "the middle of the screen is the prompt's";
}

TEST_F(SaverRun, ProtectionWithoutAStoredPasswordTakesAnEmptyOk)
{
    ProtectWith(nullptr);
    EXPECT_EQ(Run({KeyDown(300, 'K'), KeyDown(500, VK_RETURN)}), 0);
    EXPECT_EQ(endedAt, 500u);
}

// Each row: what happens to a saver protected by "Secret7", and whether the
// prompt is open a while later and when (if ever) the saver ends. A row may
// change the run's surroundings first (`before`).
TEST_F(SaverRun, WithProtectionOnlyThePasswordEndsIt)
{
    struct Row {
        const char* what;
        std::vector<Step> script;
        bool promptOpenAt1000;
        std::optional<uint64_t> endsAt;                        // nothing: still running at the end
        std::function<void(ScratchFolder&)> before = nullptr;  // given the settings folder
    };
    const auto with = [](std::vector<Step> steps, uint64_t at, std::string_view text, bool enter) {
        for (const Step& s : headless::Text(at, text)) steps.push_back(s);
        if (enter) steps.push_back(KeyDown(at + 100, VK_RETURN));
        return steps;
    };
    const std::optional<uint64_t> runs;  // still running at the end
    const auto unprotected = [](ScratchFolder& settings) {
        settings.Write("control.ini", "[Screen Saver.Orvane]\nPWProtected=0\n");
    };
    const Row rows[] = {
        {"a close request opens the prompt", {CloseRequest(300)}, true, runs},
        {"a close request, then the right password",
         with({CloseRequest(300)}, 600, "secret7", true), false, 700},
        {"a close request, then a wrong one and OK on the box",
         with({CloseRequest(300), KeyDown(900, VK_RETURN)}, 600, "wrong", true), false, runs},
        {"close requests while the prompt is open are ignored",
         {KeyDown(300, 'K'), CloseRequest(400), CloseRequest(500), CloseRequest(1500)},
         true,
         runs},
        {"close requests while the prompt is open, then the right password",
         with({KeyDown(300, 'K'), CloseRequest(400), CloseRequest(500)}, 600, "secret7", true),
         false, 700},
        {"a close request while the wrong-password box shows",
         with({KeyDown(300, 'K'), CloseRequest(800), CloseRequest(850)}, 600, "wrong", true), true,
         runs},
        {"the window unmapped", {Disturb(300, Disturbance::Unmap)}, false, runs},
        {"the window moved or resized", {Disturb(300, Disturbance::Reshape)}, false, runs},
        {"a window put above it", {Disturb(300, Disturbance::CoverOver)}, false, runs},
        {"the window unmapped while the prompt is open, then the right password",
         with({KeyDown(300, 'K'), Disturb(400, Disturbance::Unmap),
               Disturb(450, Disturbance::Reshape)},
              600, "secret7", true),
         false, 700},
        {"without protection a close request ends it",
         {CloseRequest(300)},
         false,
         300,
         unprotected},
    };
    for (const Row& row : rows) {
        SetUp();
        ProtectWith("Secret7");
        if (row.before) row.before(folder);
        std::optional<bool> promptOpen;
        headless::Snapshots({1000},
                            [&promptOpen](uint64_t) { promptOpen = ClosingInProgress != 0; });
        EXPECT_EQ(Run(row.script), 0) << row.what;
        if (row.endsAt) {
            EXPECT_EQ(endedAt, *row.endsAt) << row.what;
            continue;
        }
        EXPECT_FALSE(EndedByInput()) << row.what;
        EXPECT_EQ(promptOpen, std::optional<bool>(row.promptOpenAt1000)) << row.what;
        const headless::Cover cover = headless::CoverState();
        EXPECT_TRUE(cover.Whole()) << row.what << ": the screen stays covered";
    }
}

TEST_F(SaverRun, SecondCopyMakesNoWindow)
{
    Settings("");
    EXPECT_EQ(WinMain(1, 1, "/s", 1), 0);
    EXPECT_EQ(SaverWindowHandle, 0);
}

}  // namespace
