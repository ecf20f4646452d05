// Initialisation files: the settings store of the program.
//
// A file name given to these calls ("control.ini") names a file in the
// program's configuration folder: $ORVANE_CONFIG_DIR when it is set, else
// $XDG_CONFIG_HOME/orvane, else ~/.config/orvane. A run can also bind every
// file name to one given file, read-only, or to no file at all (every key then
// reads as missing); the render tool does that. The binding is the layer's:
// a fresh layer (platform::Open) binds the configuration folder again.
//
// Rules: section and key names match without regard to letter case; blanks
// around names and values are ignored; the first of duplicated sections or
// keys counts; other lines (comments, other sections, unknown keys, their line
// endings) survive a write untouched. A new key goes at the end of its section,
// a new section at the end of the file. A write replaces the file atomically,
// under an advisory lock on a lock file beside it (".control.ini.lock") that
// every writer takes for its whole read-modify-write, and the file it leaves
// is readable and writable by its owner only, whatever its mode was before.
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
// written (the file is left exactly as it was). Inside a batch on this thread
// for the same file name the change is only collected (see profile::BeginBatch).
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

// Creates the folder and the folders above it as needed, for the owner only.
bool MakeFolders(const std::string& path);

// What a read found. Read: the key's value. Absent: a file (or none: a
// missing file counts as one that is empty) without the key. Unreadable: a
// file that exists but cannot be used (no permission, not a regular file,
// larger than the reader takes).
enum class ReadStatus { Read, Absent, Unreadable };

// GetPrivateProfileInt and GetPrivateProfileString that also tell a missing
// value from a file that could not be read; the value is the default in both
// cases.
ReadStatus ReadInt(const char* section, const char* key, int defaultValue, const char* fileName,
                   UINT& value);
ReadStatus ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                      int capacity, const char* fileName);

// Whether the reader takes the file at the path; when not, why, in a few words.
bool CheckReadable(const std::string& path, std::string& reason);

// A batch of writes that reaches the file as one replacement. After
// BeginBatch, WritePrivateProfileString calls on this thread for that file
// name only collect their changes (they return FALSE for a change that would
// be refused). CommitBatch applies all of them to the file as it is then, under
// its lock, and replaces it once: the file holds all of them or none, and
// whatever another process wrote meanwhile stays. TRUE when the file was
// replaced; FALSE when a change was refused, the file could not be written or
// no batch was begun on this thread. One batch at a time: the one begun last,
// which a fresh layer forgets.
void BeginBatch(const char* fileName);
BOOL CommitBatch();

}  // namespace profile
