#include "password/password_store.h"

#include <cstring>

#include "engine/settings.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "platform/wipe.h"

namespace {

// Copies at most 20 characters of the typed text, encoded.
void Encoded(const char* typed, char (&encoded)[PasswordCapacity])
{
    std::strncpy(encoded, typed, PasswordCapacity - 1);
    encoded[PasswordCapacity - 1] = '\0';
    EncodePassword(encoded);
}

}  // namespace

void ReadStoredPassword(char (&stored)[PasswordCapacity])
{
    GetPrivateProfileString(SaverStrings.PasswordSection, SaverStrings.PasswordKeyName, "", stored,
                            PasswordCapacity, SaverStrings.IniFileName);
}

BOOL StorePassword(const char* typed)
{
    char encoded[PasswordCapacity];
    Encoded(typed, encoded);
    const BOOL written = WritePrivateProfileString(SaverStrings.PasswordSection,
                                                   SaverStrings.PasswordKeyName, encoded,
                                                   SaverStrings.IniFileName);
    wipe::Bytes(encoded, sizeof encoded);
    return written;
}

bool EncodedPasswordsEqual(const char* a, const char* b) { return lstrcmpi(a, b) == 0; }

bool MatchesStoredPassword(const char* typed)
{
    char stored[PasswordCapacity];
    ReadStoredPassword(stored);
    char encoded[PasswordCapacity];
    Encoded(typed, encoded);
    const bool equal = EncodedPasswordsEqual(stored, encoded);
    wipe::Bytes(encoded, sizeof encoded);
    wipe::Bytes(stored, sizeof stored);  // the stored form can be turned back into the password
    return equal;
}
