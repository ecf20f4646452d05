// Where the encoded password lives: "control.ini", section "ScreenSaver", key
// "Password" (the names come from the string table). A missing key or an empty
// value both mean no password.
#pragma once

#include "password/password_encoding.h"
#include "platform/types.h"

// Reads the stored, encoded password (at most 20 characters) into the buffer.
void ReadStoredPassword(char (&stored)[PasswordCapacity]);
// Encodes the typed text and stores it; the empty text removes the password.
// FALSE when the file could not be written.
BOOL StorePassword(const char* typed);
// Whether the typed text is the stored password, letter case aside.
bool MatchesStoredPassword(const char* typed);
// Two encoded passwords are equal when they match without regard to case.
bool EncodedPasswordsEqual(const char* a, const char* b);
