/*
 * Turns the hack's arguments into a HackOptions record, from which the window is then chosen and
 * the settings are laid over a settings record. Options are looked up in the settings' table and
 * the usage text is built from it too, so an entry marked for the hack gets its option, range
 * check and help line together. Parsing only collects pairs of record member and value; nothing
 * reaches a settings record until ApplyHackSettings runs.
 */
#include "hack/hack_options.h"

#include <cctype>
#include <cstring>

namespace {

// A plain decimal within the range; digits only, so "+3", " 3" and "3x" fail.
std::optional<uint16_t> ParseNumber(const char* text, uint16_t minimum, uint16_t maximum)
{
    // Five digits are enough for 65535, and the cap keeps the sum at 99999 or less, so it cannot
    // overflow. Leading zeros count: "00012" passes, "000012" does not.
    if (*text == '\0' || std::strlen(text) > 5) return std::nullopt;
    unsigned value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(*c - '0');
    }
    // Compared before narrowing: 70000 cast first would become 4464 and might pass as in range.
    if (value < minimum || value > maximum) return std::nullopt;
    return static_cast<uint16_t>(value);
}

// The setting that "--NAME N" sets: a Number or a Choice the hack offers.
const SettingInfo* ValuedOption(const std::string& option)
{
    // Switches are left out because they take no value; ParseHackOptions would otherwise swallow
    // the argument after them.
    for (const SettingInfo& setting : SettingTable) {
        if (setting.hackOption && setting.kind != SettingKind::Switch &&
            option == "--" + HackName(setting.key))
            return &setting;
    }
    return nullptr;
}

// The switch that "--NAME" turns on and "--no-NAME" off, with that value.
std::optional<std::pair<const SettingInfo*, uint16_t>> SwitchOption(const std::string& option)
{
    for (const SettingInfo& setting : SettingTable) {
        if (!setting.hackOption || setting.kind != SettingKind::Switch) continue;
        if (option == "--" + HackName(setting.key)) return std::pair{&setting, uint16_t{1}};
        if (option == "--no-" + HackName(setting.key)) return std::pair{&setting, uint16_t{0}};
    }
    return std::nullopt;
}

}  // namespace

std::string HackUsage()
{
    std::string text =
        "Usage: orvane-hack (--root | --window-id ID) [SETTINGS]\n"
        "Draws the Orvane picture into a window that a screen-saver daemon or its\n"
        "settings program gives, until that window goes or the program is ended.\n"
        "\n"
        "  --root            the window named by XSCREENSAVER_WINDOW, else the root window\n"
        "  --window-id ID    the window ID (decimal or 0x hexadecimal)\n";
    for (const SettingInfo& setting : SettingTable) {
        if (!setting.hackOption) continue;
        const std::string name = "--" + HackName(setting.key);
        if (setting.kind == SettingKind::Switch) {
            text += "  " + name + ", --no-" + HackName(setting.key) + "\n";
            continue;
        }
        // Pads to the column where the fixed lines above start their text: "--waves" has 7
        // characters, so 9 spaces follow its " N". The count is unsigned, so a name with its
        // dashes must not exceed 16 characters.
        text += "  " + (name + " N").append(16 - name.size(), ' ');
        if (setting.kind == SettingKind::Number) {
            text += std::to_string(setting.minimum) + " to " + std::to_string(setting.maximum);
        } else {
            for (unsigned value = setting.minimum; value <= setting.maximum; ++value) {
                if (value > setting.minimum) text += ", ";
                text += std::to_string(value) + " " + setting.choices[value].name;
            }
        }
        text += "\n";
    }
    text +=
        "  --help, --version\n"
        "Settings not given are read from control.ini, as the setup writes them.\n";
    return text;
}

std::string HackName(const char* text)
{
    std::string name = text;
    // The cast to unsigned char matters where char is signed: tolower is undefined for negative
    // values other than EOF.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::optional<unsigned long> ParseWindowId(const std::string& text, bool hexOnly)
{
    // A bare "0x" is too short to count as hexadecimal; it is then read as decimal and fails at
    // the "x".
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hexOnly && !hex) return std::nullopt;
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > (hex ? 8u : 10u)) return std::nullopt;
    unsigned long value = 0;
    for (const char c : digits) {
        // Stays -1 for anything that is no digit in the base at hand, so "12ab" without the prefix
        // is refused.
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    // X resource ids have 29 bits.
    if (value == 0 || value > 0x1FFFFFFFul) return std::nullopt;
    return value;
}

bool ParseHackOptions(int argc, const char* const* argv, HackOptions& options, std::string& error)
{
    // Starts from the defaults, so nothing of an earlier parse remains. After a failure the record
    // still holds what came before the bad argument.
    options = HackOptions{};
    for (int i = 0; i < argc; ++i) {
        const std::string option = argv[i];
        // Only a look ahead: the branches that use the value step over it themselves. It is taken
        // whatever it looks like, so "--window-id --root" fails on "--root" as an id.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--help") {
            // Parsing goes on after this, so a bad argument later still makes the whole call fail.
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else if (option == "--root") {
            options.root = true;
        } else if (const auto toggle = SwitchOption(option)) {
            // The table's value field is a pointer to a member of the settings record, not a
            // number; it is kept with the switch's 1 or 0.
            options.settings.emplace_back(toggle->first->value, toggle->second);
        } else if (option == "--window-id") {
            if (value == nullptr) {
                error = "--window-id needs a window id";
                return false;
            }
            options.windowId = ParseWindowId(value, false);
            if (!options.windowId) {
                error = std::string("--window-id: \"") + value +
                        "\" is not a window id (decimal or 0x hex)";
                return false;
            }
            ++i;
        } else {
            const SettingInfo* number = ValuedOption(option);
            if (number == nullptr) {
                error = "unknown option \"" + option + "\" (see --help)";
                return false;
            }
            // Built before the value is looked at, because both errors below quote it.
            const std::string range =
                std::to_string(number->minimum) + " to " + std::to_string(number->maximum);
            if (value == nullptr) {
                error = option + " needs a number from " + range;
                return false;
            }
            const std::optional<uint16_t> parsed =
                ParseNumber(value, number->minimum, number->maximum);
            if (!parsed) {
                error = option + ": \"" + value + "\" is not a whole number from " + range;
                return false;
            }
            options.settings.emplace_back(number->value, *parsed);
            ++i;
        }
    }
    return true;
}

std::optional<unsigned long> ChooseWindow(const HackOptions& options, const char* daemonWindow,
                                          std::string& error)
{
    if (options.windowId) return options.windowId;
    if (!options.root) {
        error = "say where to draw: --root or --window-id ID (see --help)";
        return std::nullopt;
    }
    // Zero is free to mean the root window, since ParseWindowId never returns it.
    if (daemonWindow == nullptr || *daemonWindow == '\0') return 0ul;
    // A variable that is set but malformed is an error, not a reason to fall back to the root
    // window. Decimal is refused here, though --window-id takes it.
    if (const std::optional<unsigned long> id = ParseWindowId(daemonWindow, true)) return id;
    error =
        std::string("XSCREENSAVER_WINDOW: \"") + daemonWindow + "\" is not a window id (0x hex)";
    return std::nullopt;
}

void ApplyHackSettings(const HackOptions& options, SaverSettingsRecord& settings)
{
    // Applied in the order given, so the last of a repeated option wins. The values were checked
    // against their ranges in parsing and are not checked again.
    for (const auto& [member, value] : options.settings) settings.*member = value;
}
