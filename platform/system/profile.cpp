#include "platform/system/profile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/layer_record.h"
#include "platform/system/ini_text.h"

namespace {

// The settings files' part of the layer's record, by the names the code uses.
profile::Binding& CurrentBinding = platform::layer.files.binding;
std::string& BoundPath = platform::layer.files.path;

// Far beyond any settings file; reading more than this for every key is not
// worth it, and such a file is not ours to rewrite.
constexpr off_t kLargestFile = off_t{64} << 20;

// The file holds the encoded password: it is the owner's alone.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;

enum class ReadResult { Read, Missing, Failed };

// A writer waits this long for another to finish before it gives up; a
// read-modify-write takes milliseconds, so only a stuck holder runs it out.
constexpr auto kLockWait = std::chrono::seconds(5);
constexpr auto kLockRetry = std::chrono::milliseconds(5);

using profile::Batch;
using profile::Change;

// The batch begun last, on its thread.
Batch& CurrentBatch = platform::layer.files.batch;

// Whether the batch is this thread's: a write on another thread is its own.
bool OnThisThread(const Batch& batch) { return batch.thread == std::this_thread::get_id(); }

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

ReadResult Failure(std::string* reason, const std::string& why)
{
    if (reason) *reason = why;
    return ReadResult::Failed;
}

ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string* reason = nullptr)
{
    // O_NONBLOCK: a FIFO standing in for the file must not hang us in open().
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::Missing : Failure(reason, std::strerror(errno));
    }

    struct stat info {};
    const bool usable =
        fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestFile;
    if (!usable) {
        close(fd);
        return Failure(reason, S_ISREG(info.st_mode) ? "larger than 64 MiB" : "not a regular file");
    }

    text.clear();
    text.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            close(fd);
            return Failure(reason, std::strerror(error));
        }
        if (static_cast<off_t>(text.size()) + got > kLargestFile) {
            close(fd);
            return Failure(reason, "larger than 64 MiB");
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return ReadResult::Read;
}

// The file's text for a read: empty (every key absent) when there is no file
// to read under the binding, or when it is missing.
profile::ReadStatus LoadForRead(const char* fileName, std::string& text)
{
    text.clear();
    const std::string path = profile::ResolvePath(fileName);
    if (path.empty()) return profile::ReadStatus::Read;
    return ReadWholeFile(path, text) == ReadResult::Failed ? profile::ReadStatus::Unreadable
                                                           : profile::ReadStatus::Read;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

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
bool ReplaceFile(const std::string& target, std::string_view text)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : target.substr(0, slash);
    std::string temporary =
        target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";

    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;

    bool ok = fchmod(fd, kFileMode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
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
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

// The lock every writer of one file takes for its whole read-modify-write. A
// holder that does not let go within kLockWait makes the write fail rather
// than hang the dialog.
class WriterLock {
public:
    explicit WriterLock(const std::string& file)
    {
        const size_t slash = file.rfind('/');
        const std::string path = file.substr(0, slash + 1) + "." + file.substr(slash + 1) + ".lock";
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, kFileMode);
        if (fd_ < 0) return;
        const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const bool waiting = errno == EWOULDBLOCK || errno == EINTR;
            if (!waiting || std::chrono::steady_clock::now() >= giveUp) {
                close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }
    ~WriterLock()
    {
        if (fd_ >= 0) close(fd_);  // closing lets go of the lock
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The one read-modify-write: the file as it is under the lock, the changes
// applied in their order, one replacement.
bool ApplyChanges(const char* fileName, const std::vector<Change>& changes)
{
    if (CurrentBinding != profile::Binding::ConfigFolder) return false;
    if (!IsPlainFileName(fileName)) return false;

    const std::string folder = profile::ConfigFolder();
    if (folder.empty() || !profile::MakeFolders(folder)) return false;

    // The lock sits beside the name every writer uses, not beside where a
    // symbolic link leads.
    const std::string path = folder + "/" + fileName;
    const WriterLock lock(path);
    if (!lock.Held()) return false;

    const auto target = WriteTarget(path);
    if (!target) return false;

    std::string text;
    // Replacing a file we could not read would lose its other lines.
    if (ReadWholeFile(*target, text) == ReadResult::Failed) return false;
    for (const Change& change : changes) {
        auto updated = ini::SetValue(text, change.section, change.key, change.value);
        if (!updated) return false;
        text = std::move(*updated);
    }
    return ReplaceFile(*target, text);
}

template <typename Found>
profile::ReadStatus Lookup(const char* section, const char* key, const char* fileName, Found found)
{
    std::string text;
    if (section == nullptr || key == nullptr) return profile::ReadStatus::Read;
    const profile::ReadStatus status = LoadForRead(fileName, text);
    const auto value = ini::FindValue(text, section, key);
    if (!value) return status == profile::ReadStatus::Read ? profile::ReadStatus::Absent : status;
    found(*value);
    return status;
}

profile::ReadStatus CopyString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, int capacity, const char* fileName, int& count)
{
    count = 0;
    if (buffer == nullptr || capacity <= 0) return profile::ReadStatus::Read;
    // A copy: callers may pass the buffer itself as the default.
    std::string result = defaultValue ? defaultValue : "";
    const profile::ReadStatus status =
        Lookup(section, key, fileName, [&result](std::string_view text) { result = text; });
    const size_t length = std::min(result.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, result.data(), length);
    buffer[length] = '\0';
    count = static_cast<int>(length);
    return status;
}

}  // namespace

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* fileName)
{
    UINT value = 0;
    profile::ReadInt(section, key, defaultValue, fileName, value);
    return value;
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int capacity, const char* fileName)
{
    int count = 0;
    CopyString(section, key, defaultValue, buffer, capacity, fileName, count);
    return count;
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName)
{
    const bool acceptable = section != nullptr && key != nullptr && value != nullptr &&
                            ini::CanWrite(section, key, value);
    Batch& batch = CurrentBatch;
    if (batch.open && OnThisThread(batch) && fileName != nullptr && batch.fileName == fileName) {
        if (!acceptable) {
            batch.refused = true;
            return FALSE;
        }
        batch.changes.push_back(Change{section, key, value});
        return TRUE;
    }
    if (!acceptable) return FALSE;
    return ApplyChanges(fileName, {Change{section, key, value}}) ? TRUE : FALSE;
}

namespace profile {

void Bind(Binding binding, const std::string& path)
{
    CurrentBinding = binding;
    BoundPath = binding == Binding::SingleFile ? path : std::string();
}

std::string ResolvePath(const char* fileName)
{
    switch (CurrentBinding) {
    case Binding::NoFile: return {};
    case Binding::SingleFile: return BoundPath;
    case Binding::ConfigFolder: break;
    }
    if (!IsPlainFileName(fileName)) return {};
    const std::string folder = ConfigFolder();
    return folder.empty() ? std::string() : folder + "/" + fileName;
}

ReadStatus ReadInt(const char* section, const char* key, int defaultValue, const char* fileName,
                   UINT& value)
{
    value = static_cast<UINT>(defaultValue);
    return Lookup(section, key, fileName, [&value](std::string_view text) {
        if (const auto number = ini::ParseNumber(text)) value = *number;
    });
}

ReadStatus ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                      int capacity, const char* fileName)
{
    int count = 0;
    return CopyString(section, key, defaultValue, buffer, capacity, fileName, count);
}

bool CheckReadable(const std::string& path, std::string& reason)
{
    std::string text;
    switch (ReadWholeFile(path, text, &reason)) {
    case ReadResult::Read: return true;
    case ReadResult::Missing: reason = std::strerror(ENOENT); return false;
    case ReadResult::Failed: break;
    }
    return false;
}

void BeginBatch(const char* fileName)
{
    CurrentBatch = Batch{true, false, fileName ? fileName : "", {}, std::this_thread::get_id()};
}

BOOL CommitBatch()
{
    if (!OnThisThread(CurrentBatch)) return FALSE;  // another thread's, or none
    Batch batch = std::move(CurrentBatch);
    CurrentBatch = Batch{};
    if (!batch.open || batch.refused) return FALSE;
    return ApplyChanges(batch.fileName.c_str(), batch.changes) ? TRUE : FALSE;
}

bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), kNewFolderMode) != 0 && !IsFolder(prefix)) {
            return false;
        }
        if (slash == path.npos) return true;
    }
}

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
