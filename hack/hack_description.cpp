/*
 * Builds the description in one pass over the settings' table, appending an element for each
 * setting marked as the hack's; the setting's kind picks the writer. The writers share one output
 * string and add attributes through Put. Option names come from HackName, which the command line's
 * parser uses too, so both spell an option alike.
 */
#include "hack/hack_description.h"

#include "engine/setting_table.h"
#include "hack/hack_options.h"

namespace {

// Text for an attribute's value.
std::string Escaped(const char* text)
{
    // The result is a separate string, so the ampersand of a replacement is never escaped again.
    // The text must not be null: the loop reads it at once.
    std::string escaped;
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += *c; break;
        }
    }
    return escaped;
}

// Appends ` name="PARTS"` to the element being written.
template <typename... Parts>
void Put(std::string& out, const char* name, const Parts&... parts)
{
    // Parts go out as they are, so text that may hold markup characters has to pass through
    // Escaped first.
    out += ' ';
    out += name;
    out += "=\"";
    ((out += parts), ...);
    out += '"';
}

// A null label is allowed and gives the bare number: a minimum of 1 without a low label shows "1".
std::string EndLabel(const char* label, uint16_t value)
{
    return label != nullptr ? Escaped(label) : std::to_string(value);
}

void Slider(std::string& out, const SettingInfo& setting)
{
    const std::string name = HackName(setting.key);
    out += "  <number";
    Put(out, "id", name);
    Put(out, "type", "slider");
    // The settings program puts the slider's position in place of the percent sign, so a key
    // "Waves" gives "--waves 5", the two words ParseHackOptions expects.
    Put(out, "arg", "--", name, " %");
    out += "\n         ";
    Put(out, "_label", Escaped(setting.label));
    Put(out, "_low-label", EndLabel(setting.lowLabel, setting.minimum));
    Put(out, "_high-label", EndLabel(setting.highLabel, setting.maximum));
    out += "\n         ";
    Put(out, "low", std::to_string(setting.minimum));
    Put(out, "high", std::to_string(setting.maximum));
    Put(out, "default", std::to_string(setting.defaultValue));
    out += "/>\n";
}

// The default first, without an argument: left there, the setting comes from
// control.ini.
void List(std::string& out, const SettingInfo& setting)
{
    const std::string name = HackName(setting.key);
    const auto option = [&](unsigned value) {
        // Indexed by the value itself, not by its distance from the minimum, so the choices need
        // an entry at each value up to the maximum.
        const SettingChoice& choice = setting.choices[value];
        out += "    <option";
        Put(out, "id", HackName(choice.name));
        Put(out, "_label", Escaped(choice.label != nullptr ? choice.label : choice.name));
        if (value != setting.defaultValue)
            Put(out, "arg-set", "--", name, " ", std::to_string(value));
        out += "/>\n";
    };
    out += "  <select";
    Put(out, "id", name);
    out += ">\n";
    option(setting.defaultValue);
    // With a range of 0 to 3 and a default of 2 the list reads 2, 0, 1, 3.
    for (unsigned value = setting.minimum; value <= setting.maximum; ++value) {
        if (value != setting.defaultValue) option(value);
    }
    out += "  </select>\n";
}

// Ticked when the default is on; the argument is the one away from the default.
void CheckBox(std::string& out, const SettingInfo& setting)
{
    const std::string name = HackName(setting.key);
    out += "  <boolean";
    Put(out, "id", name);
    Put(out, "_label", Escaped(setting.label));
    // A switch that is on by default needs only the "--no-" form, which SwitchOption reads back as
    // 0.
    if (setting.defaultValue != 0)
        Put(out, "arg-unset", "--no-", name);
    else
        Put(out, "arg-set", "--", name);
    out += "/>\n";
}

}  // namespace

std::string HackDescription()
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "\n"
        "<screensaver name=\"orvane-hack\" _label=\"Orvane\">\n"
        "\n"
        "  <command arg=\"--root\"/>\n"
        "\n";
    for (const SettingInfo& setting : SettingTable) {
        if (!setting.hackOption) continue;
        switch (setting.kind) {
        case SettingKind::Number: Slider(text, setting); break;
        case SettingKind::Choice: List(text, setting); break;
        case SettingKind::Switch: CheckBox(text, setting); break;
        }
        text += "\n";
    }
    text +=
        "  <_description>\n"
        "Waves of colour that the palette animates, from Orvane.\n"
        "\n"
        "Settings left at their defaults here come from Orvane's own setup\n"
        "(orvane /c). Under this daemon the locking is the daemon's: Orvane's\n"
        "\"Password Protected\" does not apply.\n"
        "  </_description>\n"
        "</screensaver>\n";
    return text;
}
