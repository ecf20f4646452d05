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
// Two encoded passwords are equal when they match without regard to case.
bool EncodedPasswordsEqual(const char* a, const char* b);

// The saver's protection: the switch and the stored password, read again at
// every use so that a change made in the setup takes effect, but kept as last
// read whenever the file cannot be read or holds no such key (it vanished, or
// was emptied). The saver never becomes less protected because its settings
// file could not be read; a file that says the switch is off turns it off.
//
// Reads both at the saver's start (the defaults, off and no password, when the
// file cannot be read then).
void RememberProtection();
// Whether the saver asks for the password before it closes.
bool ProtectionIsOn();
// Whether the typed text is the stored password (as last read), letter case
// aside.
bool MatchesStoredPassword(const char* typed);
