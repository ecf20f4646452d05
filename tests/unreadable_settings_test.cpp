// A protected saver whose settings file cannot be read any more, or has
// vanished or been emptied: it stays as protected as it was when the file was
// last read, and only the password ends it. At start-up an unreadable file gives the defaults and
// says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "entry/entry.h"
#include "entry/program_state.h"
#include "password/password_store.h"
#include "platform/driver/headless_driver.h"
#include "platform/system/profile.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using headless::KeyDown;
using headless::Step;
using test_support::ScratchFolder;

constexpr uint64_t End = 4000;

void Append(std::vector<Step>& script, const std::vector<Step>& more)
{
    script.insert(script.end(), more.begin(), more.end());
}

class UnreadableSettings : public test_support::HeadlessProgram {
protected:
    void SetUp() override
    {
        Start(640, 480);
        folder.Write("control.ini", "[Screen Saver.Orvane]\nPWProtected=1\n");
        LoadSaverSettings();
        StorePassword("Secret7");
        // The run loads what it needs itself, as a fresh process would.
        SaverStrings = SaverStringsRecord{};
    }

    // Runs the saver, doing `change` to the settings file 200 ms after the
    // start; returns when the saver ended (End when nothing ended it).
    uint64_t Run(std::vector<Step> script, const std::function<void(const std::string&)>& change)
    {
        headless::PlaceCursor(320, 240);
        headless::Script(std::move(script));
        headless::Snapshots({200}, [&](uint64_t) { change(folder.File("control.ini")); });
        headless::EndAt(End);
        EXPECT_EQ(WinMain(1, 0, "/s", 1), 0);
        return headless::Elapsed();
    }

    std::function<void()> restore;
};

TEST_F(UnreadableSettings, TheSaverStaysProtectedAndTheLastReadPasswordEndsIt)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { fs::remove(path); }},
        {"emptied", [](const std::string& path) { std::ofstream{path}; }},
        {"its section gone", [](const std::string& path) { std::ofstream(path) << "[Other]\n"; }},
        {"a folder in its place",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         }},
        {"a FIFO in its place",
         [](const std::string& path) {
             fs::remove(path);
             mkfifo(path.c_str(), 0600);
         }},
        {"larger than the reader takes",
         [](const std::string& path) {
             std::ofstream(path, std::ios::app) << "PWProtected=0\n";
             fs::resize_file(path, 65u << 20);
         }},
        {"mode 000 (root reads it all the same)",
         [](const std::string& path) { chmod(path.c_str(), 0); }},
        {"its folder replaced by a file",
         [this](const std::string&) {
             const std::string moved = folder.Path() + ".moved";
             fs::rename(folder.Path(), moved);
             std::ofstream(folder.Path()) << "x";
             // Put back before the scratch folder goes.
             restore = [this, moved] {
                 fs::remove(folder.Path());
                 fs::rename(moved, folder.Path());
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<Step> script{KeyDown(300, 'K')};  // opens the prompt
        Append(script, headless::Text(500, "nope"));
        script.push_back(KeyDown(600, VK_RETURN));  // wrong: the box
        script.push_back(KeyDown(800, VK_RETURN));  // the box: OK
        script.push_back(KeyDown(1000, 'K'));
        Append(script, headless::Text(1200, "secret7"));
        script.push_back(KeyDown(1300, VK_RETURN));
        EXPECT_EQ(Run(script, c.change), 1300u) << "only the right password ended it";
        if (restore) restore();
        restore = nullptr;
        std::error_code ignored;
        fs::remove_all(folder.File("control.ini"), ignored);
    }
}

TEST_F(UnreadableSettings, ProtectionTurnedOffInTheFileStillTakesEffect)
{
    const uint64_t ended = Run({KeyDown(300, 'K')}, [](const std::string& path) {
        std::ofstream(path) << "[Screen Saver.Orvane]\nPWProtected=0\n";
    });
    EXPECT_EQ(ended, 300u);
}

TEST(UnreadableSettingsAtStart, GiveTheDefaultsAndOneLine)
{
    ScratchFolder folder;
    setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
    profile::Bind(profile::Binding::ConfigFolder);
    ModuleInstance = 1;
    fs::create_directory(folder.File("control.ini"));
    testing::internal::CaptureStderr();
    LoadSaverSettings();
    const std::string errors = testing::internal::GetCapturedStderr();
    unsetenv("ORVANE_CONFIG_DIR");
    EXPECT_EQ(SaverSettings.PWProtected, 0);
    EXPECT_EQ(SaverSettings.Waves, 2);
    EXPECT_EQ(errors, "orvane: cannot read " + folder.File("control.ini") +
                          " (not a regular file); using the default settings\n");
}

}  // namespace
