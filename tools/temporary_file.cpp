/*
 * Creates a file under a random name beside its target, lets the caller fill it through File(),
 * and renames it onto the target in Commit; without a successful Commit the destructor removes it.
 * The signal handler cannot reach the object, so the name is repeated in the file-wide
 * `unfinished` record, which has room for one. Creation, removal and renaming change the disk and
 * that record together under SignalsHeld.
 */
#include "tools/temporary_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary that a signal removes: its name, valid while `armed`. The
// handler reads nothing else.
struct Unfinished {
    char name[4096];
    volatile sig_atomic_t armed;
};
Unfinished unfinished{};

void RemoveUnfinished(int signal)
{
    if (unfinished.armed) unlink(unfinished.name);
    // The default action has to be back before the raise, or the pending signal would run this
    // handler again instead of ending the program.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);  // delivered, to end the program, when the handler returns
}

// Holds the ending signals back while the temporary appears or goes and its
// name is armed or disarmed, so that a signal sees both in step.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : EndingSignals) sigaddset(&ending, signal);
        sigprocmask(SIG_BLOCK, &ending, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

std::string RandomPart()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno != EINTR) break;
        if (n > 0) got += static_cast<size_t>(n);
    }
    std::string part;
    // The minus one leaves out the terminating zero, so 62 characters remain: byte 63 gives 63 %
    // 62 = 1, the letter b.
    for (const unsigned char byte : bytes) part += letters[byte % (sizeof letters - 1)];
    return part;
}

mode_t NewFileMode()
{
    // umask can be read only by setting it, so the old mask goes straight back; a mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target)
{
    constexpr int Attempts = 100;
    int code = EEXIST;
    for (int attempt = 0; attempt < Attempts && code == EEXIST; ++attempt) {
        const std::string path = target + "." + RandomPart() + ".part";
        if (path.size() >= sizeof unfinished.name) {
            code = ENAMETOOLONG;
            break;
        }
        // Lasts until the return below, so a signal arriving just after open stays pending until
        // the name is armed.
        const SignalsHeld held;
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only EEXIST lets the loop try another name; any other code ends it and is reported.
            code = errno;
            continue;
        }
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) {
            code = errno;
            close(fd);
            unlink(path.c_str());
            break;
        }
        path_ = path;
        std::memcpy(unfinished.name, path.c_str(), path.size() + 1);
        unfinished.armed = 1;
        return;
    }
    Fail("cannot create a file beside '" + target + "'", code);
}

TemporaryFile::~TemporaryFile() { Remove(); }

bool TemporaryFile::Fail(const std::string& what, int code)
{
    error_ = what + ": " + std::strerror(code != 0 ? code : EIO);
    return false;
}

void TemporaryFile::Remove()
{
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    const SignalsHeld held;
    unlink(path_.c_str());
    unfinished.armed = 0;
}

bool TemporaryFile::Commit()
{
    if (file_ == nullptr) return Fail("cannot write '" + target_ + "'", EBADF);
    // A failure that leaves errno at 0 is then reported as EIO by Fail, not under a stale code.
    errno = 0;
    const bool flushed = std::fflush(file_) == 0;
    const int flushError = errno;
    if (!flushed || fchmod(fileno(file_), NewFileMode()) != 0) {
        const int code = flushed ? errno : flushError;
        Remove();
        return Fail("cannot write '" + target_ + "'", code);
    }
    FILE* file = file_;
    // Cleared before fclose, which ends the stream even when it fails, so the destructor cannot
    // close it twice.
    file_ = nullptr;
    const SignalsHeld held;
    // Closing can still report a failed write; the rename is then skipped and the target stays as
    // it was.
    if (std::fclose(file) != 0 || std::rename(path_.c_str(), target_.c_str()) != 0) {
        const int code = errno;
        unlink(path_.c_str());
        unfinished.armed = 0;
        return Fail("cannot write '" + target_ + "'", code);
    }
    unfinished.armed = 0;
    return true;
}

void RemoveTemporariesOnSignals()
{
    for (const int signal : EndingSignals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = RemoveUnfinished;
        handler.sa_flags = SA_RESTART;
        sigemptyset(&handler.sa_mask);
        // A second ending signal waits until the handler returns, so it cannot cut in between the
        // unlink and the raise.
        for (const int other : EndingSignals) sigaddset(&handler.sa_mask, other);
        sigaction(signal, &handler, nullptr);
    }
}
