// Loading and saving the eight settings, and values the setup never writes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "engine/image_profiles.h"
#include "engine/settings.h"
#include "platform/system/profile.h"
#include "platform/system/tick_count.h"
#include "test_support.h"

namespace {

using test_support::ReadFile;
using test_support::ScratchFolder;
using test_support::ScreenAt;
using test_support::ShownPicture;
using test_support::StartSaver;

// Runs the settings through real files in a scratch folder, then runs the saver itself on odd
// values. The fixture points the configuration variable at its folder before binding the profile
// code to it, so each test writes control.ini, loads into the global SaverSettings, and may save
// and read the file back. Loading keeps numbers as stored; the tests at the end, which start the
// saver without the fixture, check that the picture made from them stays within its limits.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
        profile::Bind(profile::Binding::ConfigFolder);
        ModuleInstance = 1;
    }
    // The variable belongs to the whole process and would otherwise still name this test's folder
    // when later tests run.
    void TearDown() override { unsetenv("ORVANE_CONFIG_DIR"); }
    ScratchFolder folder;
};

TEST_F(SettingsTest, MissingSectionGivesTheDefaults)
{
    // The other section's Waves=9 must not be picked up: the value expected below is the default
    // 2.
    folder.Write("control.ini", "[Other]\nWaves=9\n");
    LoadSaverSettings();
    // Tweak comes before Effect here, the reverse of the order in which they are saved; both
    // arrays must keep the same order.
    const uint16_t expected[] = {2, 38, 20, 30, 20, 4, 0, 1};
    const uint16_t loaded[] = {SaverSettings.Waves,       SaverSettings.Rate,
                               SaverSettings.Type,        SaverSettings.Delay,
                               SaverSettings.Tweak,       SaverSettings.Effect,
                               SaverSettings.PWProtected, SaverSettings.Shifted};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(loaded[i], expected[i]) << "value " << i;
    EXPECT_STREQ(SaverStrings.SectionName, "Screen Saver.Orvane");
    EXPECT_STREQ(SaverStrings.ProtectKeyName, "PWProtected");
    EXPECT_STREQ(SaverStrings.IniFileName, "control.ini");
    EXPECT_STREQ(SaverStrings.HelpFileName, "control.hlp");
}

TEST_F(SettingsTest, ValuesOutsideTheDialogRangesAreKeptAsStored)
{
    folder.Write("control.ini",
                 "[Screen Saver.Orvane]\nWaves=0\nRate=500\nType=65535\nDelay=65535\nTweak=0\n"
                 "Effect=9\nPWProtected=7\nShifted=0\n");
    // No clamping happens at this stage. 65535 is the largest value a 16-bit setting can hold.
    LoadSaverSettings();
    EXPECT_EQ(SaverSettings.Waves, 0);
    EXPECT_EQ(SaverSettings.Rate, 500);
    EXPECT_EQ(SaverSettings.Type, 65535);
    EXPECT_EQ(SaverSettings.Delay, 65535);
    EXPECT_EQ(SaverSettings.Tweak, 0);
    EXPECT_EQ(SaverSettings.Effect, 9);
    EXPECT_EQ(SaverSettings.PWProtected, 7);
    EXPECT_EQ(SaverSettings.Shifted, 0);
}

TEST_F(SettingsTest, SavingWritesTheEightLinesInTheirOrder)
{
    // There is no control.ini yet, so this fills in the defaults, and saving has to create the
    // file.
    LoadSaverSettings();
    SaverSettings.Delay = 0;
    EXPECT_EQ(SaveSaverSettings(), TRUE);
    EXPECT_EQ(ReadFile(folder.File("control.ini")),
              "[Screen Saver.Orvane]\nWaves=2\nRate=38\nType=20\nDelay=0\nEffect=4\nTweak=20\n"
              "PWProtected=0\nShifted=1\n");
}

TEST_F(SettingsTest, SavingLeavesEveryOtherLineAlone)
{
    // Windows line ends, a key the saver does not know and a second Waves in another section.
    // Waves is rewritten where it stands; the seven missing keys go after the section's last line,
    // before the blank one, and take over the file's line ends.
    const std::string before =
        "; settings\r\n[ScreenSaver]\r\nPassword=ABC\r\n\r\n[Screen Saver.Orvane]\r\nWaves=5\r\n"
        "Colour=blue\r\n\r\n[Other Saver]\r\nWaves=9\r\n";
    folder.Write("control.ini", before);
    LoadSaverSettings();
    SaveSaverSettings();
    EXPECT_EQ(
        ReadFile(folder.File("control.ini")),
        "; settings\r\n[ScreenSaver]\r\nPassword=ABC\r\n\r\n[Screen Saver.Orvane]\r\nWaves=5\r\n"
        "Colour=blue\r\nRate=38\r\nType=20\r\nDelay=30\r\nEffect=4\r\nTweak=20\r\nPWProtected=0\r\n"
        "Shifted=1\r\n\r\n[Other Saver]\r\nWaves=9\r\n");
}

TEST_F(SettingsTest, SavingReportsAnUnwritableFolder)
{
    // A regular file in place of the folder makes opening anything beneath it fail, even for root,
    // whom folder permissions would not stop.
    const std::string blocker = folder.Write("not-a-folder", "x");
    setenv("ORVANE_CONFIG_DIR", blocker.c_str(), 1);
    LoadSaverSettings();
    EXPECT_EQ(SaveSaverSettings(), FALSE);
}

TEST_F(SettingsTest, SavingIsAllEightOrNone)
{
    // Room for the first few lines only, as on a nearly full disk: none of the
    // eight may reach the file.
    const std::string before = "; kept\n";
    folder.Write("control.ini", before);
    LoadSaverSettings();
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // Only the soft limit is lowered. The hard one stays, so an ordinary process may raise the
    // soft limit again afterwards.
    rlimit limit = oldLimit;
    limit.rlim_cur = 64;  // the whole section takes about 100 bytes
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error instead, which the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const BOOL saved = SaveSaverSettings();
    // Restored before the checks, since the limit covers every file the process writes, including
    // any test report.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(saved, FALSE);
    EXPECT_EQ(ReadFile(folder.File("control.ini")), before);
}

// Hand-edited values the setup never writes: the saver runs on without
// crashing or reading outside its tables (the sanitizer build checks that).
TEST(UnusualSettings, TheSaverRunsOnWithEachOfThem)
{
    const char* cases[] = {"Waves=0\n",          "Waves=40\n",        "Waves=65535\nType=20\n",
                           "Type=65535\n",       "Rate=0\n",          "Rate=500\n",
                           "Delay=65535\n",      "Tweak=0\n",         "Effect=9\n",
                           "Waves=31\nType=7\n", "Waves=1\nType=16\n"};
    for (const char* settings : cases) {
        ScratchFolder folder;
        StartSaver(folder, 64, 40, std::string(settings) + "Delay=0\n");
        ScreenAt(2500);
        // Waves=0 must come out as at least 1, and 40 and 65535 as at most 31, although loading
        // leaves them unchanged.
        EXPECT_GE(ShownPicture().ImageState.waveCount, 1) << settings;
        EXPECT_LE(ShownPicture().ImageState.waveCount, 31) << settings;
        EXPECT_LE(ShownPicture().ImageState.patternType, 19) << settings;
        EndRender();
    }
}

TEST(UnusualSettings, RandomTypeDrawsItsWaveCountWithinTheClampedRange)
{
    for (const char* waves : {"0", "1", "31", "40"}) {
        ScratchFolder folder;
        StartSaver(folder, 32, 16, std::string("Type=20\nDelay=0\nWaves=") + waves + "\n");
        // The stored count clamped to 1..31: "0" gives 1 and "40" gives 31. For a limit of 1 the
        // two checks below pin the count to exactly 1.
        const int limit = std::atoi(waves) < 1 ? 1 : std::atoi(waves) > 31 ? 31 : std::atoi(waves);
        // The draw is random, so a single image could pass by luck.
        for (int image = 0; image < 40; ++image) {
            StartNewImage(ShownPicture(), GetTickCount());
            ASSERT_GE(ShownPicture().ImageState.waveCount, 1);
            ASSERT_LE(ShownPicture().ImageState.waveCount, limit) << "Waves=" << waves;
            ASSERT_LE(ShownPicture().ImageState.patternType, 18);
        }
        EndRender();
    }
}

}  // namespace
