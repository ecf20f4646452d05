/*
 * Checks the hack's command line, its choice of window and its generated description against the
 * settings the saver itself uses. Option words go through ParseHackOptions into a HackOptions,
 * whose list of settings is then laid over a settings record or over what control.ini holds. The
 * description is split into elements by a small scanner, and the arguments found there are fed
 * back through the same parser, so the two cannot drift apart unnoticed. The tests that read
 * control.ini point ORVANE_CONFIG_DIR at a scratch folder, bind the profile to it, and clear the
 * variable once the settings are read.
 */
#include "hack/hack_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "hack/hack_description.h"
#include "hack/hack_run.h"
#include "platform/system/profile.h"
#include "tests/test_support.h"

namespace {

// The list holds the options alone, without a program name in front as main would get it. It may
// be empty, which gives a count of 0.
bool Parse(std::vector<const char*> args, HackOptions& options, std::string& error)
{
    return ParseHackOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// Nesting and text between tags are not kept, so a list entry stands beside its list rather than
// inside it.
struct Element {
    std::string tag;
    std::map<std::string, std::string> attributes;
};

// The description's elements and their attributes, in their order.
std::vector<Element> Elements(const std::string& xml)
{
    std::vector<Element> elements;
    // Closing tags are met here too. They start with a slash, so their tag comes out empty and
    // matches none of the names the test looks for. The next '>' ends an element, so attribute
    // values must not contain one.
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        const size_t end = xml.find('>', at);
        const std::string text = xml.substr(at + 1, end - at - 1);
        Element element{text.substr(0, text.find_first_of(" \n/")), {}};
        // In `number low="2"` the equals sign is at 10 and the last blank before it at 6, so the
        // name is the 3 characters from 7. The value starts at 12 and its closing quote is at 13,
        // which leaves 13 - 10 - 2 = 1 character, "2".
        for (size_t equals = text.find("=\""); equals != std::string::npos;
             equals = text.find("=\"", equals + 1)) {
            const size_t name = text.find_last_of(" \n", equals) + 1;
            const size_t close = text.find('"', equals + 2);
            element.attributes[text.substr(name, equals - name)] =
                text.substr(equals + 2, close - equals - 2);
            // The search resumes behind the closing quote. Otherwise a value ending in an equals
            // sign would, together with that quote, look like the start of another attribute.
            equals = close;
        }
        elements.push_back(element);
    }
    return elements;
}

// The one setting that the words (an option and its value) give, or nothing.
std::optional<std::pair<uint16_t SaverSettingsRecord::*, uint16_t>> Given(const std::string& words)
{
    std::istringstream in(words);
    std::vector<std::string> args;
    for (std::string word; in >> word;) args.push_back(word);
    // The pointers are taken only once args is complete, since a growing vector moves its strings
    // and would leave earlier pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    HackOptions options;
    std::string error;
    // Words that parse but give no setting, or more than one, count as nothing as well. The result
    // pairs the record's member with the value, so a caller can look up the same member in another
    // record.
    if (!Parse(argv, options, error) || options.settings.size() != 1) return std::nullopt;
    return options.settings[0];
}

TEST(HackOptions, SettingsOverrideInTheOrderGiven)
{
    HackOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--root", "--waves", "30", "--rate", "1", "--type", "0", "--delay", "1000",
                       "--tweak", "1", "--effect", "4", "--no-shifted", "--waves", "2"},
                      options, error))
        << error;
    // Shifted and PWProtected start at 1, so that a 0 in the first shows the option at work and a
    // 1 in the second shows that nothing touched it.
    SaverSettingsRecord settings{};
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
    // Several values lie one step outside a range: waves run from 2 to 30, the delay from 0 to
    // 1000. 65538 is 65536 + 2 and would become a valid 2 if cut to 16 bits, so the range has to
    // be checked before the value is narrowed. Signs, trailing letters and empty values are
    // refused, and so are an option without its value and an unknown one.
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
    // With hexOnly the 0x prefix is required; without it decimal is taken too, and 8388616 is the
    // same id as 0x800008. Zero is no window, and 0x20000000 needs a 30th bit, while X resource
    // ids have 29.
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
        std::optional<unsigned long> window;
    };
    // An explicit --window-id wins over the daemon's window, which counts only with --root. The
    // daemon's value must be hexadecimal with its prefix, so "800008" is an error rather than a
    // fallback to the root. With neither option there is no window, even if the daemon names one.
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
        // A window of 0 is a valid answer, so failure is told by the empty optional, and it must
        // come with a reason.
        if (!c.window) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(HackSettings, ControlIniWithTheCommandLineOnTopAndNoPassword)
{
    test_support::ScratchFolder folder;
    // Each line meets a different rule: Rate is kept, Tweak gives way to the command line's 9,
    // Effect is unreadable and becomes 4, and PWProtected is forced to 0.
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
    unsetenv("ORVANE_CONFIG_DIR");
}

// Each slider, list entry and check box of the generated description is an
// option the hack takes, at both ends of the slider and not beyond, and what
// the description calls the default is what the saver reads from an empty
// control.ini.
TEST(HackDescription, OffersWhatTheHackTakesWithTheSaversDefaults)
{
    test_support::ScratchFolder folder;
    setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
    profile::Bind(profile::Binding::ConfigFolder);
    ModuleInstance = 1;
    LoadSaverSettings();
    // A copy of the global record, taken while it holds what an empty folder gives.
    const SaverSettingsRecord defaults = SaverSettings;
    unsetenv("ORVANE_CONFIG_DIR");

    int sliders = 0, entries = 0, boxes = 0, unset = 0;
    for (const Element& e : Elements(HackDescription())) {
        // Copied because operator[] on a map may insert and so cannot be used on the const
        // element.
        std::map<std::string, std::string> at = e.attributes;
        if (e.tag == "number") {
            ++sliders;
            // The argument has the form of an option followed by a blank and a placeholder
            // starting with %; only the option is kept.
            const std::string option = at["arg"].substr(0, at["arg"].find(" %"));
            const int low = std::stoi(at["low"]), high = std::stoi(at["high"]);
            const auto atLow = Given(option + " " + at["low"]);
            ASSERT_TRUE(atLow) << option;
            EXPECT_EQ(atLow->second, low) << option;
            EXPECT_TRUE(Given(option + " " + at["high"])) << option;
            EXPECT_FALSE(Given(option + " " + std::to_string(high + 1))) << option;
            // A slider that starts at 0 has no lower neighbour that is an unsigned number, so this
            // check is left out for it.
            if (low > 0) {
                EXPECT_FALSE(Given(option + " " + std::to_string(low - 1))) << option;
            }
            // The member found by parsing the low end picks the matching default, so no table of
            // option names is needed here.
            EXPECT_EQ(std::to_string(defaults.*atLow->first), at["default"]) << option;
        } else if (e.tag == "option") {
            ++entries;
            if (!at.contains("arg-set")) {
                EXPECT_EQ(entries, 1) << "the entry without an argument leads the list";
                ++unset;
                continue;
            }
            const auto given = Given(at["arg-set"]);
            ASSERT_TRUE(given) << at["arg-set"];
            // An entry that set the default value would offer the same choice twice.
            EXPECT_NE(defaults.*given->first, given->second)
                << at["arg-set"] << ": the default is the entry without an argument";
        } else if (e.tag == "boolean") {
            ++boxes;
            // A box that carries arg-unset is ticked at first and its option must switch the
            // setting off, giving 0. A box with arg-set is the reverse and gives 1.
            const bool ticked = at.contains("arg-unset");
            const auto given = Given(ticked ? at["arg-unset"] : at["arg-set"]);
            ASSERT_TRUE(given) << at["id"];
            EXPECT_EQ(given->second, ticked ? 0 : 1) << at["id"];
            EXPECT_EQ(defaults.*given->first != 0, ticked) << at["id"];
        }
    }
    // The totals make sure the loop met the elements at all; with an empty description every check
    // above would be skipped.
    EXPECT_EQ(sliders, 5);
    EXPECT_EQ(entries, 5);
    EXPECT_EQ(unset, 1);
    EXPECT_EQ(boxes, 1);
}

}  // namespace
