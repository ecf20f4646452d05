// A file written beside its target under a fresh name and renamed onto the
// target when complete, so that the target is never seen half-written.
//
// The temporary is FILE.XXXXXX.part (six random letters and digits), made with
// O_CREAT | O_EXCL | O_NOFOLLOW: nothing already at that name, a file or a
// symlink planted by someone else, is ever opened or written through; another
// random name is tried when one is taken. It is readable by its owner alone
// (0600) while it is written and gets the mode of a new file (0666 less the
// umask) just before the rename, which replaces the target's name itself,
// never what a symlink there points at.
//
// With RemoveTemporariesOnSignals called once at the start, SIGINT, SIGTERM
// and SIGHUP remove the unfinished temporary and then end the program by the
// same signal. One temporary exists at a time.
#pragma once

#include <cstdio>
#include <string>

class TemporaryFile {
public:
    // Makes the temporary beside `target`; Error() says why when it could not.
    explicit TemporaryFile(const std::string& target);
    // Removes the temporary unless it was committed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    FILE* File() const { return file_; }
    const std::string& Error() const { return error_; }

    // Closes the temporary and renames it onto the target. False, with the
    // reason in Error(), when a write or the rename failed; the temporary is
    // removed then.
    bool Commit();

private:
    bool Fail(const std::string& what, int code);
    void Remove();

    std::string target_;
    std::string path_;
    FILE* file_ = nullptr;
    std::string error_;
};

// Installs the handlers of SIGINT, SIGTERM and SIGHUP; a signal the caller
// ignores stays ignored.
void RemoveTemporariesOnSignals();
