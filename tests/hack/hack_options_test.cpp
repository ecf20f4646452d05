/*
 * Follows the command line from its arguments to the values the saver runs with. ParseHackOptions
 * fills a HackOptions or refuses with a message; the filled options are then laid over a settings
 * record, used to choose the window to draw into, or merged with control.ini into a settings text.
 * A refusal is a false or empty result together with an error string, and the tests check both.
 */
#include "hack/hack_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "hack/hack_run.h"
#include "platform/system/profile.h"
#include "tests/test_support.h"

namespace {

// The list holds no program name, so parsing starts at the first element; args[0] in the tests
// below is therefore the option itself.
bool Parse(std::vector<const char*> args, HackOptions& options, std::string& error)
{
    return ParseHackOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(HackOptions, SettingsOverrideInTheOrderGiven)
{
    HackOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--root", "--waves", "30", "--rate", "1", "--type", "0", "--delay", "1000",
                       "--tweak", "1", "--effect", "4", "--no-shifted", "--waves", "2"},
                      options, error))
        << error;
    SaverSettingsRecord settings{};
    // Both flags start at 1, so that clearing the first and leaving the second alone are visible.
    settings.Shifted = 1;
    settings.PWProtected = 1;
    ApplyHackSettings(options, settings);
    EXPECT_EQ(settings.Waves, 2);  // the later one counts
    EXPECT_EQ(settings.Rate, 1);
    EXPECT_EQ(settings.Type, 0);
    EXPECT_EQ(settings.Delay, 1000);
    EXPECT_EQ(settings.Tweak, 1);
    EXPECT_EQ(settings.Effect, 4);
    EXPECT_EQ(settings.Shifted, 0);
    EXPECT_EQ(settings.PWProtected, 1);  // not the command line's to change
}

TEST(HackOptions, BadArgumentsAreOneLineNamingTheOption)
{
    // Many of these sit just outside a range whose end is accepted above: waves 1 against 2, delay
    // 1001 against 1000, effect 5 against 4. 65538 is 2 modulo 65536, so narrowing to 16 bits
    // before the range check would let it through as a valid 2.
    const std::vector<std::vector<const char*>> cases = {
        {"--waves", "1"},        {"--waves", "31"},     {"--rate", "0"},
        {"--rate", "101"},       {"--type", "21"},      {"--delay", "1001"},
        {"--tweak", "0"},        {"--effect", "5"},     {"--waves", "+3"},
        {"--waves", "3x"},       {"--waves", ""},       {"--waves", "65538"},
        {"--delay", "-1"},       {"--waves"},           {"--window-id"},
        {"--window-id", "0"},    {"--window-id", "0x"}, {"--window-id", "12ab"},
        {"--window-id", "0x1g"}, {"--frobnicate"},
    };
    for (const auto& args : cases) {
        HackOptions options;
        std::string error;
        EXPECT_FALSE(Parse(args, options, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(HackOptions, WindowIds)
{
    struct Case {
        const char* text;
        bool hexOnly;
        std::optional<unsigned long> id;
    };
    // With hexOnly the 0x prefix is required, so the decimal 8388616 passes in one row and is
    // refused in another. Zero is refused, and so is 0x20000000, as X resource ids keep the top
    // three of their 32 bits clear.
    const Case cases[] = {
        {"0x800008", true, 0x800008},  {"0X60E22", true, 0x60E22},
        {"0xabcdef", true, 0xabcdef},  {"8388616", false, 8388616},
        {"0x600e22", false, 0x600e22}, {"8388616", true, std::nullopt},
        {"0x", false, std::nullopt},   {"", false, std::nullopt},
        {"0x0", true, std::nullopt},   {"0x20000000", true, std::nullopt},
        {"0x 12", true, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWindowId(c.text, c.hexOnly), c.id) << c.text;
}

TEST(HackOptions, TheWindowToDrawInto)
{
    struct Case {
        std::vector<const char*> args;
        const char* daemonWindow;
        // Zero and an empty optional differ: 0 is a valid choice, the root window, while an empty
        // one means no window could be chosen.
        std::optional<unsigned long> window;
    };
    // An explicit id wins over the daemon's window. The daemon's text must carry the 0x prefix, so
    // "800008" is an error instead of a fall back to the root. With no arguments the daemon's
    // window alone is not enough.
    const Case cases[] = {
        {{"--root"}, "0x800008", 0x800008},
        {{"--root"}, nullptr, 0},  // the root window itself
        {{"--root"}, "", 0},
        {{"--root", "--window-id", "0x600E22"}, "0x800008", 0x600E22},
        {{"--window-id", "77"}, nullptr, 77},
        {{"--root"}, "800008", std::nullopt},
        {{}, "0x800008", std::nullopt},
    };
    for (const Case& c : cases) {
        HackOptions options;
        std::string error;
        ASSERT_TRUE(Parse(c.args, options, error)) << error;
        EXPECT_EQ(ChooseWindow(options, c.daemonWindow, error), c.window)
            << (c.args.empty() ? "" : c.args[0]) << " " << (c.daemonWindow ? c.daemonWindow : "-");
        if (!c.window) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(HackSettings, ControlIniWithTheCommandLineOnTopAndNoPassword)
{
    test_support::ScratchFolder folder;
    // Rate comes from this file, Tweak=7 gives way to the 9 on the command line, and Effect=x
    // cannot be read as a number. PWProtected=1 must come out as 0.
    folder.Write("control.ini",
                 "[Screen Saver.Orvane]\nRate=5\nTweak=7\nEffect=x\nPWProtected=1\n");
    setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
    profile::Bind(profile::Binding::ConfigFolder);
    ModuleInstance = 1;
    HackOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--root", "--tweak", "9", "--no-shifted"}, options, error)) << error;
    // Missing and unreadable values take their defaults, as the saver reads them.
    EXPECT_EQ(HackSettingsText(options),
              "[Screen Saver.Orvane]\nWaves=2\nRate=5\nType=20\nDelay=30\nTweak=9\nEffect=4\n"
              "PWProtected=0\nShifted=0\n");
    // The variable belongs to the whole process, so it is removed before other tests run.
    unsetenv("ORVANE_CONFIG_DIR");
}

}  // namespace
