// The screen hack's command line: where to draw, and the settings that
// override control.ini's for this run: those of the settings' table that the
// hack offers, within the setup's ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/setting_table.h"
#include "engine/settings.h"

struct HackOptions {
    bool root = false;                      // --root
    std::optional<unsigned long> windowId;  // --window-id, which wins over --root
    // Settings given on the command line, in the order given.
    std::vector<std::pair<uint16_t SaverSettingsRecord::*, uint16_t>> settings;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program's name. On a bad one returns false
// with a one-line reason.
bool ParseHackOptions(int argc, const char* const* argv, HackOptions& options, std::string& error);

// A window id: decimal, or hexadecimal after 0x or 0X; with hexOnly, only the
// latter (as the daemon writes it into XSCREENSAVER_WINDOW). Zero is no window.
std::optional<unsigned long> ParseWindowId(const std::string& text, bool hexOnly);

// The window to draw into (0: the root window), from the options and
// XSCREENSAVER_WINDOW; nothing, with a reason, when neither names one.
std::optional<unsigned long> ChooseWindow(const HackOptions& options, const char* daemonWindow,
                                          std::string& error);

// Puts the command line's settings into the record.
void ApplyHackSettings(const HackOptions& options, SaverSettingsRecord& settings);

// The text --help prints.
std::string HackUsage();

// A setting's key, or a choice's name, as the hack's options and its settings
// description give it: in lower case ("--waves", "--no-shifted", id="bugify").
std::string HackName(const char* text);
