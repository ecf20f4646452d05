// The one-copy lock of saver runs: per user and display, in the configuration
// folder when the runtime folder cannot be used. Each claim runs in a process
// of its own, as a saver does.
#include "entry/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "test_support.h"

namespace {

using test_support::ScratchFolder;

// The environment a run sees; an absent value is unset.
struct Environment {
    std::optional<std::string> runtime, display, wayland;
};

void Apply(const std::optional<std::string>& value, const char* name)
{
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// A process that claims the lock with the run's environment and keeps it until
// it is killed; `claimed` says whether it was the only copy.
class Claimer {
public:
    Claimer(const Environment& run, const std::string& config)
    {
        int answer[2];
        EXPECT_EQ(pipe(answer), 0);
        pid_ = fork();
        if (pid_ == 0) {
            Apply(run.runtime, "XDG_RUNTIME_DIR");
            Apply(run.display, "DISPLAY");
            Apply(run.wayland, "WAYLAND_DISPLAY");
            setenv("ORVANE_CONFIG_DIR", config.c_str(), 1);
            const char result = ClaimInstanceLock() == 0 ? '1' : '0';
            if (write(answer[1], &result, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        close(answer[1]);
        char result = 0;
        EXPECT_EQ(read(answer[0], &result, 1), 1);
        close(answer[0]);
        claimed = result == '1';
    }
    ~Claimer()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    bool claimed = false;

private:
    pid_t pid_ = -1;
};

TEST(InstanceLock, KeyedOnTheDisplay)
{
    struct Case {
        const char* display;
        const char* wayland;
        const char* key;
    };
    const Case cases[] = {
        {":0", nullptr, "x:0"},
        {":0.0", nullptr, "x:0"},
        {":0.1", "wayland-0", "x:0"},  // on X (XWayland too) the X display counts
        {"host:10.0", nullptr, "xhost:10"},
        {"host.example:1", nullptr, "xhost.example:1"},
        {"/tmp/sock/x:0", nullptr, "x_tmp_sock_x:0"},
        {"", "wayland-1", "wayland-wayland-1"},
        {nullptr, "/run/user/1000/wayland-0", "wayland-_run_user_1000_wayland-0"},
        {nullptr, nullptr, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstanceLockKey(c.display, c.wayland), c.key)
            << (c.display ? c.display : "(unset)") << " / " << (c.wayland ? c.wayland : "(unset)");
    }
}

// Another user's file where the lock goes, in a runtime folder both may
// write to, held by them: the saver runs all the same, its lock kept in the
// configuration folder.
TEST(InstanceLock, AnotherUsersFileHeldInThePlaceOfTheLock)
{
    if (geteuid() != 0) GTEST_SKIP() << "making a file of another user's needs root";
    ScratchFolder folder;
    const std::string runtime = folder.File("shared");
    const std::string config = folder.File("config");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::all);
    const std::string planted = runtime + "/orvane-" + std::to_string(getuid()) + "-x:0.lock";
    const int fd = open(planted.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const Claimer first({runtime, ":0", {}}, config);
    EXPECT_TRUE(first.claimed) << "the planted file keeps no saver from starting";
    const Claimer second({runtime, ":0", {}}, config);
    EXPECT_FALSE(second.claimed) << "the lock in the configuration folder still holds";
    close(fd);
}

TEST(InstanceLock, OneSaverPerUserAndDisplay)
{
    ScratchFolder folder;
    const std::string runtime = folder.File("runtime");
    const std::string config = folder.File("config");
    std::filesystem::create_directory(runtime);
    const std::string blocker = folder.Write("not-a-folder", "x");

    struct Case {
        const char* what;
        Environment first, second;
        bool secondRuns;
    };
    const Case cases[] = {
        {"the same display", {runtime, ":0", {}}, {runtime, ":0", {}}, false},
        {"the screen number aside", {runtime, ":0", {}}, {runtime, ":0.0", {}}, false},
        {"another display", {runtime, ":0", {}}, {runtime, ":1", {}}, true},
        {"the same Wayland display", {runtime, {}, "wayland-0"}, {runtime, {}, "wayland-0"}, false},
        {"another Wayland display", {runtime, {}, "wayland-0"}, {runtime, {}, "wayland-1"}, true},
        {"no runtime folder: the configuration folder", {{}, ":0", {}}, {{}, ":0", {}}, false},
        {"a runtime folder that cannot be used", {blocker, ":0", {}}, {blocker, ":0", {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Claimer first(c.first, config);
        EXPECT_TRUE(first.claimed);
        const Claimer second(c.second, config);
        EXPECT_EQ(second.claimed, c.secondRuns);
    }
    const std::string name = "orvane-" + std::to_string(getuid()) + "-x:0.lock";
    EXPECT_TRUE(std::filesystem::exists(runtime + "/" + name));
    EXPECT_TRUE(std::filesystem::exists(config + "/" + name)) << "the fallback made its folder";
}

}  // namespace
