// Initialisation files: the settings store of the program.
//
// A file name given to these calls ("control.ini") names a file in the
// program's configuration folder: $ORVANE_CONFIG_DIR when it is set, else
// $XDG_CONFIG_HOME/orvane, else ~/.config/orvane. A run can also bind every
// file name to one given file, read-only, or to no file at all (every key then
// reads as missing); the render tool does that.
//
// Rules: section and key names match without regard to letter case; blanks
// around names and values are ignored; the first of duplicated sections or
// keys counts; other lines (comments, other sections, unknown keys, their line
// endings) survive a write untouched. A new key goes at the end of its section,
// a new section at the end of the file. A write replaces the file atomically
// and a new file is readable by its owner only.
#pragma once

#include <string>

#include "platform/types.h"

// Returns the number stored for the key as an unsigned 16-bit value, or the
// default when the file, the section or the key is missing, or when the value
// is not a plain unsigned decimal that fits 16 bits.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* fileName);

// Copies the key's value (or the default when it is missing) into the buffer,
// at most capacity - 1 characters and a terminating zero; returns the number of
// characters copied.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int capacity, const char* fileName);

// Stores the text for the key, creating the folder, the file, the section and
// the key as needed. TRUE when the file was replaced, FALSE when nothing was
// written (the file is left exactly as it was).
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);

namespace profile {

// Where the file names of the calls above lead.
enum class Binding {
    ConfigFolder,  // the user's configuration folder (the default)
    SingleFile,    // one given file for every name, read-only
    NoFile,        // nothing: every read finds no file, every write fails
};

void Bind(Binding binding, const std::string& path = {});

// The path a file name leads to under the current binding; empty for NoFile.
std::string ResolvePath(const char* fileName);

// The configuration folder as the environment names it.
std::string ConfigFolder();

}  // namespace profile
