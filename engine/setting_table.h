// The eight settings, each described once: its field, its key in control.ini,
// its default, the range the setup dialog offers, and how the screen hack and
// its settings description present it. The loader takes its defaults from
// here, the setup dialog its scroll bars' ranges and the effect buttons' count,
// the hack its options, their ranges and its description (generated at build
// time). The loader takes stored values as they are: the ranges are the
// setup's and the hack's, not the file's.
#pragma once

#include <cstdint>
#include <iterator>

#include "engine/pattern_type_table.h"
#include "engine/settings.h"

// How a setting is chosen.
enum class SettingKind {
    Number,  // a scroll bar in the setup, a slider in the hack's description
    Choice,  // one of the named values minimum to maximum: radio buttons, a list
    Switch,  // 0 or 1: a check box
};

// A named value of a Choice.
struct SettingChoice {
    const char* name;             // as the setup's button and the hack's --help say it
    const char* label = nullptr;  // in the hack's description, where it says otherwise
};

struct SettingInfo {
    uint16_t SaverSettingsRecord::*value;
    // Its key in the saver's section; the hack's option and the description's
    // id are the key in lower case. Null for the one key that the string table
    // names (SaverStrings.ProtectKeyName).
    const char* key;
    uint16_t defaultValue;
    uint16_t minimum;  // the setup's and the hack's range
    uint16_t maximum;
    SettingKind kind;
    // Whether the hack offers it, on its command line and in its description.
    bool hackOption = false;
    // The description's label, and a slider's ends there (null: the number).
    const char* label = nullptr;
    const char* lowLabel = nullptr;
    const char* highLabel = nullptr;
    // A Choice's names, by value from 0 to maximum.
    const SettingChoice* choices = nullptr;
};

inline constexpr SettingChoice EffectChoices[] = {
    {"Bugify"}, {"Striped"}, {"Smooth"}, {"Course"}, {"Random", "Random effect"},
};

// In the order of the record, which is the order they are read.
inline constexpr SettingInfo SettingTable[] = {
    {.value = &SaverSettingsRecord::Waves,
     .key = "Waves",
     .defaultValue = 2,
     .minimum = 2,
     .maximum = 30,
     .kind = SettingKind::Number,
     .hackOption = true,
     .label = "Waves",
     .lowLabel = "Few",
     .highLabel = "Many"},
    {.value = &SaverSettingsRecord::Rate,
     .key = "Rate",
     .defaultValue = 38,
     .minimum = 1,
     .maximum = 100,
     .kind = SettingKind::Number,
     .hackOption = true,
     .label = "Palette rate",
     .lowLabel = "Slow",
     .highLabel = "Fast"},
    {.value = &SaverSettingsRecord::Type,
     .key = "Type",
     .defaultValue = RandomPatternSetting,
     .minimum = 0,
     .maximum = RandomPatternSetting,
     .kind = SettingKind::Number,
     .hackOption = true,
     .label = "Pattern type (20: random)"},
    {.value = &SaverSettingsRecord::Delay,
     .key = "Delay",
     .defaultValue = 30,
     .minimum = 0,
     .maximum = 1000,
     .kind = SettingKind::Number,
     .hackOption = true,
     .label = "Seconds a finished image stays"},
    {.value = &SaverSettingsRecord::Tweak,
     .key = "Tweak",
     .defaultValue = 20,
     .minimum = 1,
     .maximum = 1000,
     .kind = SettingKind::Number,
     .hackOption = true,
     .label = "Seconds a palette lasts"},
    {.value = &SaverSettingsRecord::Effect,
     .key = "Effect",
     .defaultValue = 4,
     .minimum = 0,
     .maximum = 4,
     .kind = SettingKind::Choice,
     .hackOption = true,
     .choices = EffectChoices},
    // Under the screen-saver daemon the locking is the daemon's.
    {.value = &SaverSettingsRecord::PWProtected,
     .key = nullptr,
     .defaultValue = 0,
     .minimum = 0,
     .maximum = 1,
     .kind = SettingKind::Switch},
    {.value = &SaverSettingsRecord::Shifted,
     .key = "Shifted",
     .defaultValue = 1,
     .minimum = 0,
     .maximum = 1,
     .kind = SettingKind::Switch,
     .hackOption = true,
     .label = "Shifted colours"},
};

// The entry of a field of the record, found while compiling.
consteval const SettingInfo& SettingOf(uint16_t SaverSettingsRecord::*value)
{
    for (const SettingInfo& setting : SettingTable) {
        if (setting.value == value) return setting;
    }
    throw "the field has no entry";  // stops the compilation
}

static_assert(std::size(EffectChoices) == SettingOf(&SaverSettingsRecord::Effect).maximum + 1);

// The key of the setting in the saver's section (the string table's text for
// the one it names); valid once the strings are loaded.
const char* SettingKey(const SettingInfo& setting);
