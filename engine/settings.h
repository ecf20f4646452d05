// The eight user settings, the client size of the saver window, and the texts
// of the string table that are loaded with them.
//
// The settings live as unsigned decimal text in the saver's own section of
// "control.ini"; their keys, defaults and ranges are the settings' table
// (setting_table.h). They are read as stored: nothing is clamped here; the
// image side guards itself against values the setup dialog never writes.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct SaverSettingsRecord {
    // Read by the image side as one block.
    int16_t Width;
    int16_t Height;
    uint16_t Waves;
    uint16_t Rate;
    uint16_t Type;
    uint16_t Delay;
    // In the order they are read.
    uint16_t Tweak;
    uint16_t Effect;
    uint16_t PWProtected;
    uint16_t Shifted;
};

struct SaverStringsRecord {
    char ProtectKeyName[22];
    char IniFileName[13];
    char PasswordSection[22];
    char PasswordKeyName[16];
    char MismatchText[255];
    char ChangePasswordCaption[30];
    char WrongOldPasswordText[255];
    char HelpFileName[13];
    char HelpMemoryText[255];
    char SectionName[40];
};

// The engine's record (engine_record.h) by the names the program uses.
extern SaverSettingsRecord& SaverSettings;
extern SaverStringsRecord& SaverStrings;

// The module instance handle of the program, through which resources are
// reached; stored by the entry before anything else.
extern HINSTANCE& ModuleInstance;

// Loads the ten strings (the file's name, its sections and keys, the texts).
void LoadSaverStrings();
// Loads the ten strings, then the eight values. Leaves Width and Height alone.
// A settings file that exists but cannot be read gives the defaults and one
// line on standard error.
void LoadSaverSettings();
// Writes the eight values to the saver's section in one replacement of the
// file. Returns FALSE when they could not be written; the file then holds
// none of them and is left as it was.
BOOL SaveSaverSettings();

// String ids of the texts above.
constexpr UINT IDS_SAVER_TITLE = 1;
constexpr UINT IDS_PROTECT_KEY = 1000;
constexpr UINT IDS_INI_FILE = 1001;
constexpr UINT IDS_PASSWORD_SECTION = 1002;
constexpr UINT IDS_PASSWORD_KEY = 1003;
constexpr UINT IDS_MISMATCH = 1004;
constexpr UINT IDS_CHANGE_PASSWORD_CAPTION = 1005;
constexpr UINT IDS_WRONG_OLD_PASSWORD = 1006;
constexpr UINT IDS_SECTION_NAME = 1007;
constexpr UINT IDS_HELP_MEMORY = 1008;
constexpr UINT IDS_HELP_FILE = 1009;
