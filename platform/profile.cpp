/*
 * Reads and writes single keys of initialisation files, with the ini functions working on the text
 * and POSIX calls on the disk. Each call loads the file afresh, so nothing read earlier is reused.
 * A read follows the current binding through ResolvePath, and a file that cannot be loaded gives
 * the caller's default. A write goes only to the configuration folder: it loads the whole file,
 * edits the text in memory and swaps the result in by rename.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ini_text.h"

namespace {

// Guards the two variables below, which must change together: a binding of SingleFile has meaning
// only with its path.
std::mutex BindingMutex;
profile::Binding CurrentBinding = profile::Binding::ConfigFolder;
std::string BoundPath;

// Far beyond any settings file; reading more than this for every key is not
// worth it, and such a file is not ours to rewrite.
constexpr off_t kLargestFile = off_t{64} << 20;

constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;

// Missing and Failed are kept apart for writing: a missing file may be started from empty text,
// while a failed read must stop the write.
enum class ReadResult { Read, Missing, Failed };

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A file name must stay inside the configuration folder.
bool IsPlainFileName(const char* fileName)
{
    if (fileName == nullptr) return false;
    const std::string_view name = fileName;
    return !name.empty() && name != "." && name != ".." && name.find('/') == name.npos;
}

// Sets the mode only once a regular file of acceptable size is open, so for a missing file the
// caller's initial mode stands. On failure part of the text may already be filled in; use it only
// after Read.
ReadResult ReadWholeFile(const std::string& path, std::string& text, mode_t* mode)
{
    // O_NONBLOCK: a FIFO standing in for the file must not hang us in open().
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;

    struct stat info {};
    // Asking the open descriptor rather than the path makes the check apply to the very file that
    // is read below.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestFile) {
        close(fd);
        return ReadResult::Failed;
    }
    if (mode) *mode = info.st_mode & 07777;

    text.clear();
    text.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return ReadResult::Failed;
        }
        // The file can grow after fstat, so the limit is checked again before each chunk is added.
        if (static_cast<off_t>(text.size()) + got > kLargestFile) {
            close(fd);
            return ReadResult::Failed;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return ReadResult::Read;
}

bool LoadForRead(const char* fileName, std::string& text)
{
    const std::string path = profile::ResolvePath(fileName);
    return !path.empty() && ReadWholeFile(path, text, nullptr) == ReadResult::Read;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: folders we create are for the owner only.
bool MakeFolders(const std::string& path)
{
    // For "/a/b" the prefixes are "/a" and then "/a/b". Searching from index 1 skips the leading
    // slash, and the last round, where no slash is found, takes the whole path. A failed mkdir is
    // accepted when the folder is already there.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), kNewFolderMode) != 0 && !IsFolder(prefix)) {
            return false;
        }
        if (slash == path.npos) return true;
    }
}

// One write may take only part of the text, so the loop goes on with what is left; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t put = write(fd, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

// Writes the text beside the target and renames it over the target, so that a
// reader sees either the old file or the new one, never a torn one.
bool ReplaceFile(const std::string& target, std::string_view text, mode_t mode)
{
    // "/x/control.ini" gets a temporary name of the form "/x/.control.ini.XXXXXX". It must be in
    // the same folder, since rename cannot move a file across file systems.
    const size_t slash = target.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : target.substr(0, slash);
    std::string temporary = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";

    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;

    // The order matters: the data is flushed before the rename, so that the target's name does not
    // come to stand for contents that have not reached the disk.
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    // close can report a write error that came late, so its result counts too.
    if (close(fd) != 0) ok = false;
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }

    // Make the rename itself durable; the new file is in place either way.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

// A symbolic link (a settings file kept elsewhere) is written through, so the
// link survives; a dangling one leaves nothing we could safely write.
std::optional<std::string> WriteTarget(const std::string& path)
{
    struct stat info {};
    // A path that does not exist fails lstat and is returned as it is, which lets the caller
    // create it.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

}  // namespace

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* fileName)
{
    const UINT fallback = static_cast<UINT>(defaultValue);
    std::string text;
    // The checks run left to right, so a null section or key gives the default without touching
    // the disk.
    if (section == nullptr || key == nullptr || !LoadForRead(fileName, text)) return fallback;
    const auto value = ini::FindValue(text, section, key);
    if (!value) return fallback;
    return ini::ParseNumber(*value).value_or(fallback);
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int capacity, const char* fileName)
{
    if (buffer == nullptr || capacity <= 0) return 0;

    std::string text;
    // This view points at the default or into text, so text has to live until the copy below is
    // done.
    std::string_view result = defaultValue ? defaultValue : "";
    if (section != nullptr && key != nullptr && LoadForRead(fileName, text)) {
        if (const auto value = ini::FindValue(text, section, key)) result = *value;
    }

    // One place is kept for the terminating zero: with capacity 5, "orange" is cut to "oran" and 4
    // is returned; capacity 1 gives an empty string.
    const size_t count = std::min(result.size(), static_cast<size_t>(capacity - 1));
    // memmove: callers may pass the buffer itself as the default.
    if (count > 0) std::memmove(buffer, result.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName)
{
    if (section == nullptr || key == nullptr || value == nullptr) return FALSE;
    if (!ini::CanWrite(section, key, value)) return FALSE;
    {
        const std::lock_guard lock(BindingMutex);
        // The read-only bindings are turned away here, before any folder is created.
        if (CurrentBinding != profile::Binding::ConfigFolder) return FALSE;
    }
    if (!IsPlainFileName(fileName)) return FALSE;

    const std::string folder = profile::ConfigFolder();
    if (folder.empty() || !MakeFolders(folder)) return FALSE;

    const auto target = WriteTarget(folder + "/" + fileName);
    if (!target) return FALSE;

    std::string text;
    mode_t mode = kNewFileMode;
    // A missing file leaves the text empty and the mode at kNewFileMode; an existing one passes
    // its permission bits on to its replacement.
    switch (ReadWholeFile(*target, text, &mode)) {
    case ReadResult::Read:
    case ReadResult::Missing:
        break;
    case ReadResult::Failed:
        // Replacing a file we could not read would lose its other lines.
        return FALSE;
    }

    const auto updated = ini::SetValue(text, section, key, value);
    if (!updated) return FALSE;
    return ReplaceFile(*target, *updated, mode) ? TRUE : FALSE;
}

namespace profile {

void Bind(Binding binding, const std::string& path)
{
    const std::lock_guard lock(BindingMutex);
    CurrentBinding = binding;
    // For the other bindings the path is dropped, whatever was passed.
    BoundPath = binding == Binding::SingleFile ? path : std::string();
}

std::string ResolvePath(const char* fileName)
{
    Binding binding;
    std::string bound;
    {
        // Both values are copied under one lock, so the path belongs to the binding it was set
        // with. The lock is released before the environment is read.
        const std::lock_guard lock(BindingMutex);
        binding = CurrentBinding;
        bound = BoundPath;
    }
    switch (binding) {
    case Binding::NoFile:
        return {};
    case Binding::SingleFile:
        // The file name is not looked at here, so even a null one leads to the bound file.
        return bound;
    case Binding::ConfigFolder:
        break;
    }
    if (!IsPlainFileName(fileName)) return {};
    const std::string folder = ConfigFolder();
    return folder.empty() ? std::string() : folder + "/" + fileName;
}

// A variable set to an empty string counts as unset. ORVANE_CONFIG_DIR is taken as it stands,
// while the other two get a subfolder added: XDG_CONFIG_HOME=/x gives /x/orvane. With none of them
// set the result is empty, which makes reads fall back to defaults and writes fail.
std::string ConfigFolder()
{
    if (std::string folder = Environment("ORVANE_CONFIG_DIR"); !folder.empty()) return folder;
    if (const std::string xdg = Environment("XDG_CONFIG_HOME"); !xdg.empty()) {
        return xdg + "/orvane";
    }
    if (const std::string home = Environment("HOME"); !home.empty()) {
        return home + "/.config/orvane";
    }
    return {};
}

}  // namespace profile
