#include "engine/settings.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/engine_record.h"
#include "engine/setting_table.h"
#include "platform/system/profile.h"
#include "platform/system/resources.h"

namespace {

template <size_t Capacity>
void Load(UINT id, char (&buffer)[Capacity])
{
    LoadString(ModuleInstance, id, buffer, static_cast<int>(Capacity));
}

// One setting as the file has it; `unreadable` is set when the file cannot be read.
uint16_t Read(const SettingInfo& setting, bool& unreadable)
{
    UINT value = 0;
    if (profile::ReadInt(SaverStrings.SectionName, SettingKey(setting), setting.defaultValue,
                         SaverStrings.IniFileName, value) == profile::ReadStatus::Unreadable) {
        unreadable = true;
    }
    return value;
}

// The defaults stand in for a file that exists but cannot be read; say so once.
void ReportUnreadable()
{
    const std::string path = profile::ResolvePath(SaverStrings.IniFileName);
    std::string reason;
    if (profile::CheckReadable(path, reason)) reason = "it changed while it was read";
    std::fprintf(stderr, "orvane: cannot read %s (%s); using the default settings\n", path.c_str(),
                 reason.c_str());
}

BOOL Write(const SettingInfo& setting)
{
    char text[8];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(SaverSettings.*setting.value));
    return WritePrivateProfileString(SaverStrings.SectionName, SettingKey(setting), text,
                                     SaverStrings.IniFileName);
}

// Effect is written before Tweak, although it is read after it.
constexpr const SettingInfo* WriteOrder[] = {
    &SettingOf(&SaverSettingsRecord::Waves),       &SettingOf(&SaverSettingsRecord::Rate),
    &SettingOf(&SaverSettingsRecord::Type),        &SettingOf(&SaverSettingsRecord::Delay),
    &SettingOf(&SaverSettingsRecord::Effect),      &SettingOf(&SaverSettingsRecord::Tweak),
    &SettingOf(&SaverSettingsRecord::PWProtected), &SettingOf(&SaverSettingsRecord::Shifted),
};

// Every entry of the table, each once.
consteval bool WritesEachSettingOnce()
{
    for (const SettingInfo& setting : SettingTable) {
        if (std::count(std::begin(WriteOrder), std::end(WriteOrder), &setting) != 1) return false;
    }
    return std::size(WriteOrder) == std::size(SettingTable);
}
static_assert(WritesEachSettingOnce());

}  // namespace

const char* SettingKey(const SettingInfo& setting)
{
    return setting.key != nullptr ? setting.key : SaverStrings.ProtectKeyName;
}

void LoadSaverStrings()
{
    Load(IDS_PROTECT_KEY, SaverStrings.ProtectKeyName);
    Load(IDS_INI_FILE, SaverStrings.IniFileName);
    Load(IDS_PASSWORD_SECTION, SaverStrings.PasswordSection);
    Load(IDS_PASSWORD_KEY, SaverStrings.PasswordKeyName);
    Load(IDS_MISMATCH, SaverStrings.MismatchText);
    Load(IDS_CHANGE_PASSWORD_CAPTION, SaverStrings.ChangePasswordCaption);
    Load(IDS_WRONG_OLD_PASSWORD, SaverStrings.WrongOldPasswordText);
    Load(IDS_HELP_FILE, SaverStrings.HelpFileName);
    Load(IDS_HELP_MEMORY, SaverStrings.HelpMemoryText);
    Load(IDS_SECTION_NAME, SaverStrings.SectionName);
}

void LoadSaverSettings()
{
    LoadSaverStrings();
    bool unreadable = false;
    for (const SettingInfo& setting : SettingTable)
        SaverSettings.*setting.value = Read(setting, unreadable);
    if (unreadable) ReportUnreadable();
}

BOOL SaveSaverSettings()
{
    // The eight reach the file as one replacement: a second setup saving at
    // the same time, or a password stored meanwhile, can neither mix with them
    // nor be lost, and a failure leaves the file as it was.
    profile::BeginBatch(SaverStrings.IniFileName);
    BOOL written = TRUE;
    for (const SettingInfo* setting : WriteOrder) written &= Write(*setting);
    written &= profile::CommitBatch();
    return written;
}
