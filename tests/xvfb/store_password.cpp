// orvane-store-password: stores a password in the user's settings the way the
// program itself does, so a test can protect the saver with a known password.
// Usage: orvane-store-password TEXT   (ORVANE_CONFIG_DIR picks the folder;
// the empty text removes the password). Exits 1 when nothing was written.
#include <cstdio>

#include "engine/settings.h"
#include "password/password_store.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane-store-password TEXT\n");
        return 2;
    }
    // The file and section names come from the string table, reached through
    // the module instance.
    ModuleInstance = 1;
    LoadSaverSettings();
    if (!StorePassword(argv[1])) {
        std::fprintf(stderr, "orvane-store-password: could not write the settings\n");
        return 1;
    }
    return 0;
}
