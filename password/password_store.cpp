/*
 * Stores, reads and compares the encoded password, and keeps the protection as last read. Typed
 * text goes through Encoded before it is written or compared. RememberProtection sets the starting
 * values; after that ProtectionIsOn refreshes only the switch and MatchesStoredPassword only the
 * password.
 */
#include "password/password_store.h"

#include <cstdint>
#include <cstring>

#include "engine/settings.h"
#include "password/password_record.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"
#include "platform/wipe.h"

namespace {

// Copies at most 20 characters of the typed text, encoded.
void Encoded(const char* typed, char (&encoded)[PasswordCapacity])
{
    // strncpy adds no terminator when the text fills the limit, so the next line sets it: of 25
    // typed characters the first 20 count.
    std::strncpy(encoded, typed, PasswordCapacity - 1);
    encoded[PasswordCapacity - 1] = '\0';
    EncodePassword(encoded);
    wipe::Registers();  // the copy went through them
}

// The protection as last read from the file: the store's part of the
// password layer's record.
uint16_t& KnownSwitch = password::record.store.knownSwitch;
char (&KnownPassword)[PasswordCapacity] = password::record.store.knownPassword;

void RefreshSwitch()
{
    // Read into a local, so a failed read leaves KnownSwitch as it was.
    UINT value = 0;
    if (profile::ReadInt(SaverStrings.SectionName, SaverStrings.ProtectKeyName, 0,
                         SaverStrings.IniFileName, value) == profile::ReadStatus::Read) {
        KnownSwitch = static_cast<uint16_t>(value);
    }
}

void RefreshPassword()
{
    char stored[PasswordCapacity];
    const profile::ReadStatus status =
        profile::ReadString(SaverStrings.PasswordSection, SaverStrings.PasswordKeyName, "", stored,
                            PasswordCapacity, SaverStrings.IniFileName);
    if (status == profile::ReadStatus::Read) {
        std::memcpy(KnownPassword, stored, sizeof stored);
    }
    std::memset(stored, 0, sizeof stored);
}

}  // namespace

void ReadStoredPassword(char (&stored)[PasswordCapacity])
{
    // The "" default makes a missing key read as empty, which the dialog takes as no password.
    GetPrivateProfileString(SaverStrings.PasswordSection, SaverStrings.PasswordKeyName, "", stored,
                            PasswordCapacity, SaverStrings.IniFileName);
}

BOOL StorePassword(const char* typed)
{
    char encoded[PasswordCapacity];
    Encoded(typed, encoded);
    const BOOL written =
        WritePrivateProfileString(SaverStrings.PasswordSection, SaverStrings.PasswordKeyName,
                                  encoded, SaverStrings.IniFileName);
    // Wiped whether or not the write worked; the result is already held.
    wipe::Bytes(encoded, sizeof encoded);
    return written;
}

bool EncodedPasswordsEqual(const char* a, const char* b) { return lstrcmpi(a, b) == 0; }

void RememberProtection()
{
    // Cleared first, so a failed read here leaves off and no password instead of earlier values.
    KnownSwitch = 0;
    std::memset(KnownPassword, 0, sizeof KnownPassword);
    RefreshSwitch();
    RefreshPassword();
}

bool ProtectionIsOn()
{
    RefreshSwitch();
    return KnownSwitch != 0;
}

bool MatchesStoredPassword(const char* typed)
{
    RefreshPassword();
    char encoded[PasswordCapacity];
    Encoded(typed, encoded);
    // An empty entry stays empty when encoded, so it matches only when the known password is
    // empty.
    const bool equal = EncodedPasswordsEqual(KnownPassword, encoded);
    wipe::Bytes(encoded, sizeof encoded);
    return equal;
}
