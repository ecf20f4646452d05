/*
 * ClaimInstanceLock builds a file name from the user id and the display, then tries for an
 * exclusive lock without waiting, first in the runtime folder. Only an Unusable result there leads
 * on to the configuration folder; Only and Another are final answers. The winning descriptor is
 * not handed to the caller.
 */
#include "entry/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/profile.h"

namespace {

std::string Environment(const char* name)
{
    // Unset and empty variables both come out as "", which ClaimIn rejects as a folder.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Display names may hold characters (a '/' in a socket path) that a file name
// cannot.
std::string FileNamePart(const std::string& text)
{
    std::string part = text;
    for (char& c : part) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == ':';
        if (!plain) c = '_';
    }
    return part;
}

enum class Claim { Only, Another, Unusable };

Claim ClaimIn(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return Claim::Unusable;
    const std::string path = folder + "/" + name;
    // Kept open (and locked) until the process ends. Not a FIFO or a device:
    // opening those could block or do something else.
    const int fd =
        open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    // O_NOFOLLOW makes a symbolic link in the last place fail here, as a missing folder does.
    if (fd < 0) return Claim::Unusable;
    struct stat info {};
    // The checks use the open descriptor, not the path, so the file examined is the very one
    // locked below.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        std::fprintf(stderr,
                     "orvane: %s is not a file of this user's; the lock is kept elsewhere\n",
                     path.c_str());
        close(fd);
        return Claim::Unusable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Claim::Only;
    // Read errno before close can overwrite it. EWOULDBLOCK means another open of the file holds
    // the lock; other errors say nothing about a second copy.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Claim::Another : Claim::Unusable;
}

}  // namespace

std::string InstanceLockKey(const char* display, const char* waylandDisplay)
{
    const std::string x = display != nullptr ? display : "";
    if (!x.empty()) {
        // host:number.screen: the screen is part of the same display.
        const size_t colon = x.rfind(':');
        // The search starts at the last colon, so dots in a host name stay: "my.host:0.1" gives
        // "xmy.host:0". Without a colon the whole text is kept.
        const size_t dot = colon == x.npos ? x.npos : x.find('.', colon);
        return std::string("x").append(FileNamePart(x.substr(0, dot)));
    }
    const std::string wayland = waylandDisplay != nullptr ? waylandDisplay : "";
    // The prefixes keep X and Wayland names apart: "wayland-0" becomes "wayland-wayland-0".
    return wayland.empty() ? "none" : std::string("wayland-").append(FileNamePart(wayland));
}

HINSTANCE ClaimInstanceLock()
{
    std::string name = "orvane-";
    name.append(std::to_string(getuid())).append("-");
    name.append(InstanceLockKey(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")));
    name.append(".lock");
    Claim claim = ClaimIn(Environment("XDG_RUNTIME_DIR"), name);
    if (claim == Claim::Unusable) {
        const std::string folder = profile::ConfigFolder();
        const bool made = !folder.empty() && profile::MakeFolders(folder);
        claim = made ? ClaimIn(folder, name) : Claim::Unusable;
    }
    if (claim == Claim::Unusable) {
        // Covering the screen matters more than keeping to one copy.
        std::fprintf(stderr,
                     "orvane: no folder for the one-copy lock %s can be used; running anyway\n",
                     name.c_str());
    }
    // Unusable also gives 0, so a failed lock counts as the only copy.
    return claim == Claim::Another ? 1 : 0;
}
