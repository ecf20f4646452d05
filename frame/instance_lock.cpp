#include "frame/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/profile.h"

namespace {

std::string LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') return runtime;
    return profile::ConfigFolder();
}

}  // namespace

HINSTANCE ClaimInstanceLock()
{
    const std::string folder = LockFolder();
    mkdir(folder.c_str(), 0700);  // the configuration folder may not exist yet
    const std::string path = folder + "/orvane.lock";
    // Kept open (and locked) until the process ends.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return 0;  // no lock can be had: run as the only copy
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return 1;
    }
    return 0;
}
