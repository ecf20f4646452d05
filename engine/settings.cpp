#include "engine/settings.h"

#include <cstdio>
#include <string>

#include "platform/system/profile.h"
#include "platform/system/resources.h"

SaverSettingsRecord SaverSettings{};
SaverStringsRecord SaverStrings{};
HINSTANCE ModuleInstance = 0;

namespace {

template <size_t Capacity>
void Load(UINT id, char (&buffer)[Capacity])
{
    LoadString(ModuleInstance, id, buffer, static_cast<int>(Capacity));
}

// Whether a read of this load found the file unreadable.
bool unreadable = false;

UINT Read(const char* key, int defaultValue)
{
    UINT value = 0;
    if (profile::ReadInt(SaverStrings.SectionName, key, defaultValue, SaverStrings.IniFileName,
                         value) == profile::ReadStatus::Unreadable) {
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

BOOL Write(const char* key, uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return WritePrivateProfileString(SaverStrings.SectionName, key, text, SaverStrings.IniFileName);
}

}  // namespace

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
    unreadable = false;
    SaverSettings.Waves = Read("Waves", 2);
    SaverSettings.Rate = Read("Rate", 38);
    SaverSettings.Type = Read("Type", 20);
    SaverSettings.Delay = Read("Delay", 30);
    SaverSettings.Tweak = Read("Tweak", 20);
    SaverSettings.Effect = Read("Effect", 4);
    SaverSettings.PWProtected = Read(SaverStrings.ProtectKeyName, 0);
    SaverSettings.Shifted = Read("Shifted", 1);
    if (unreadable) ReportUnreadable();
}

BOOL SaveSaverSettings()
{
    // Effect is written before Tweak, although it is read after it. The eight
    // reach the file as one replacement: a second setup saving at the same
    // time, or a password stored meanwhile, can neither mix with them nor be
    // lost, and a failure leaves the file as it was.
    profile::BeginBatch(SaverStrings.IniFileName);
    BOOL written = TRUE;
    written &= Write("Waves", SaverSettings.Waves);
    written &= Write("Rate", SaverSettings.Rate);
    written &= Write("Type", SaverSettings.Type);
    written &= Write("Delay", SaverSettings.Delay);
    written &= Write("Effect", SaverSettings.Effect);
    written &= Write("Tweak", SaverSettings.Tweak);
    written &= Write(SaverStrings.ProtectKeyName, SaverSettings.PWProtected);
    written &= Write("Shifted", SaverSettings.Shifted);
    written &= profile::CommitBatch();
    return written;
}
