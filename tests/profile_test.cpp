/*
 * Exercises the INI-style settings functions from outside: raw bytes go into a file, the functions
 * are called with a bare file name, and the results, file bytes, modes and folder entries are
 * compared. The fixture gives each test a new temporary folder and points ORVANE_CONFIG_DIR at it,
 * which is how the functions find the file. The environment and the binding belong to the whole
 * process, as do the umask, file size limit and signal handler that some tests change, so each is
 * put back before the next test. Tests of the writers' lock fork real processes, and the parent
 * waits for them before it goes on.
 */
#include "platform/system/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A bare name, as callers pass it; which folder it lands in depends on the environment and the
// binding in force.
constexpr const char* kFile = "control.ini";
constexpr const char* kLock = ".control.ini.lock";  // every writer's lock, beside the file

// Two folder levels per test: root_ is the temporary folder and folder_, inside it, is the
// configured one. Whatever a test puts beside folder_ is outside the reach of the functions but is
// still removed at the end.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values have to be taken before UseFolder overwrites the first of them. An unset
        // variable is kept as nullopt, apart from one set to an empty string, so that TearDown can
        // bring back exactly the same state.
        for (const char* name : {"ORVANE_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            savedEnvironment_.emplace_back(
                name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        std::string pattern = (fs::temp_directory_path() / "orvane-profile-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer. If it fails, the assertion ends SetUp and the test body does not run.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ + "/config";
        fs::create_directory(folder_);
        UseFolder(folder_);
    }

    void TearDown() override
    {
        // The binding outlives the fixture object. Tests that end bound to a single file or to no
        // file would otherwise pass that on to the next test.
        profile::Bind(profile::Binding::ConfigFolder);
        for (const auto& [name, value] : savedEnvironment_) SetEnvironment(name.c_str(), value);
        std::error_code ignored;
        // A test may have taken away the write permission of the folder and stopped before
        // restoring it. Without it remove_all could not delete the entries inside. Both calls take
        // an error code so that cleanup does not throw.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    static void SetEnvironment(const char* name, const std::optional<std::string>& value)
    {
        // nullopt removes the variable, while an empty string leaves it set but empty;
        // ConfigFolderFollowsEnvironment needs both.
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    // The folder need not exist: tests also pass paths that are missing or blocked by a file.
    static void UseFolder(const std::string& folder)
    {
        setenv("ORVANE_CONFIG_DIR", folder.c_str(), 1);
    }

    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

    static void Put(const std::string& path, const std::string& text)
    {
        // Truncating an existing file keeps its mode and goes through a symbolic link, so a test
        // that cares about the mode sets it after this call.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(out.good()) << path;
    }

    static std::optional<std::string> Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // nullopt stands for a file that cannot be opened, while an empty file gives an empty
        // string. A comparison with expected text therefore also fails when the file is missing.
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::string Str(const char* section, const char* key, const char* fileName = kFile)
    {
        char buffer[256];
        const int count =
            GetPrivateProfileString(section, key, "(default)", buffer, sizeof buffer, fileName);
        // The string is cut by the returned count and not by the terminator, so a count that
        // disagrees with the copied text shows up as a wrong value.
        return std::string(buffer, static_cast<size_t>(count));
    }

    static std::set<std::string> Entries(const std::string& folder)
    {
        // A set, because the order of directory iteration is unspecified. Names with a leading dot
        // are listed too, so the lock file and any leftover temporary are seen.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static mode_t ModeOf(const std::string& path)
    {
        struct stat info {};
        // A function that returns a value can use EXPECT but not ASSERT. After a failed stat the
        // zeroed struct gives mode 0.
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        // The mask keeps the permission, set-id and sticky bits and drops the file type, so a
        // plain private file compares equal to 0600.
        return info.st_mode & 07777;
    }

    std::string root_;
    std::string folder_;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};

// --- Where file names lead -------------------------------------------------

TEST_F(ProfileTest, ConfigFolderFollowsEnvironment)
{
    struct Case {
        const char* orvane;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty variable counts as unset and the next one is tried. ORVANE_CONFIG_DIR is taken as
    // it is, XDG_CONFIG_HOME gets "/orvane" added and HOME gets "/.config/orvane".
    const Case cases[] = {
        {"/o", "/x", "/h", "/o"},
        {"", "/x", "/h", "/x/orvane"},
        {nullptr, "/x", "/h", "/x/orvane"},
        {nullptr, "", "/h", "/h/.config/orvane"},
        {nullptr, nullptr, "/h", "/h/.config/orvane"},
        {"", "", "", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    auto text = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ORVANE_CONFIG_DIR=" << (c.orvane ? c.orvane : "(unset)")
                                        << " XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)")
                                        << " HOME=" << (c.home ? c.home : "(unset)"));
        SetEnvironment("ORVANE_CONFIG_DIR", text(c.orvane));
        SetEnvironment("XDG_CONFIG_HOME", text(c.xdg));
        SetEnvironment("HOME", text(c.home));
        const std::string expected = c.expected;
        EXPECT_EQ(profile::ConfigFolder(), expected);
        // With no folder the path must be empty too. Joining the parts regardless would give
        // "/control.ini", a file in the root of the file system.
        EXPECT_EQ(profile::ResolvePath(kFile), expected.empty() ? "" : expected + "/" + kFile);
    }
}

TEST_F(ProfileTest, FileNamesCannotLeaveTheFolder)
{
    // A file the escaping names would reach if they were followed.
    Put(root_ + "/control.ini", "[S]\nk=5\n");
    // The subfolder and its file really exist, so a default returned for "sub/control.ini" comes
    // from refusing the name and not from a missing file.
    fs::create_directory(root_ + "/config/sub");
    Put(folder_ + "/sub/control.ini", "[S]\nk=5\n");
    const std::string before = *Contents(root_ + "/control.ini");

    const char* names[] = {"../control.ini", "sub/control.ini", "/etc/passwd", ".", "..", "",
                           nullptr};
    for (const char* name : names) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_EQ(profile::ResolvePath(name), "");
        // The files hold 5 and the default is 1, so a 5 here would mean that the name had been
        // followed.
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 1, name), 1);
        EXPECT_EQ(Str("S", "k", name), "(default)");
        EXPECT_EQ(WritePrivateProfileString("S", "k", "9", name), FALSE);
    }
    EXPECT_EQ(Contents(root_ + "/control.ini"), before);
    EXPECT_EQ(Contents(folder_ + "/sub/control.ini"), before);
    EXPECT_EQ(profile::ResolvePath(kFile), folder_ + "/" + kFile);
}

// --- Reading -----------------------------------------------------------------

TEST_F(ProfileTest, MissingOrUnusableFilesGiveDefaults)
{
    // The one good file serves the cases with a wrong section, a missing key or a null name, so
    // there the default is due to the lookup and not to the file.
    Put(PathOf(kFile), "[Settings]\nSpeed=5\n");
    Put(PathOf("empty.ini"), "");
    fs::create_directory(PathOf("folder.ini"));
    ASSERT_EQ(mkfifo(PathOf("fifo.ini").c_str(), 0600), 0);  // must not block the read

    struct Case {
        const char* file;
        const char* section;
        const char* key;
    };
    const Case cases[] = {
        {"absent.ini", "Settings", "Speed"}, {kFile, "Other", "Speed"},
        {kFile, "Settings", "Colour"},       {"empty.ini", "Settings", "Speed"},
        {"folder.ini", "Settings", "Speed"}, {"fifo.ini", "Settings", "Speed"},
        {kFile, nullptr, "Speed"},           {kFile, "Settings", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " [" << (c.section ? c.section : "(null)")
                                        << "] " << (c.key ? c.key : "(null)"));
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, 77, c.file), 77);
        EXPECT_EQ(Str(c.section, c.key, c.file), "(default)");
    }
    // The control: the same file does give its value when asked properly, so the defaults above do
    // not come from reading that fails altogether.
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Speed", 77, kFile), 5);
}

// One file holding every shape of line that lookups have to get right.
const std::string kLookupFile =
    "top=before any section\n"
    "; comment\n"
    "[Settings]\n"
    "Speed=12\n"
    "  Colour Cycle  =  slow  \n"
    "Name=a=b\n"
    "empty=\n"
    "Speed=99\n"
    ";Hidden=1\n"
    "no equals sign here\n"
    "[ Other ]\n"
    "Speed=3\n"
    "[settings]\n"
    "Late=1\n"
    "[Broken\n"
    "Key=in broken\n"
    "[Tail]  trailing text\n"
    "Last=end";

std::string WithLineBreaks(const std::string& text, int style)
{
    // style 0: LF as written, 1: CRLF, 2: CRLF and LF alternating
    std::string result;
    int line = 0;
    for (const char c : text) {
        // The counter advances only in style 2, where the first, third and fifth breaks become
        // CRLF and those between stay LF. The last line of kLookupFile has no break, so it is
        // unterminated in all three styles.
        if (c == '\n' && (style == 1 || (style == 2 && line++ % 2 == 0))) result += '\r';
        result += c;
    }
    return result;
}

TEST_F(ProfileTest, LookupsMatchNamesAndLines)
{
    struct Case {
        const char* section;
        const char* key;
        const char* expected;  // nullptr: the default
    };
    // Names are compared without regard to case or surrounding blanks, and the value is what
    // follows the first '=', trimmed. The first of two equal keys wins, so Speed is 12 and not 99.
    // "[Broken" opens a section although its bracket is never closed, and text after a closing
    // bracket is ignored.
    const Case cases[] = {
        {"Settings", "Speed", "12"},
        {"SETTINGS", "speed", "12"},
        {" Settings ", "\tSpeed ", "12"},
        {"Settings", "colour cycle", "slow"},
        {"Settings", "Name", "a=b"},
        {"Settings", "empty", ""},
        {"Settings", "Hidden", nullptr},
        {"Settings", ";Hidden", nullptr},
        {"Settings", "no equals sign here", nullptr},
        {"Settings", "Missing", nullptr},
        {"Settings", "", nullptr},
        {"Other", "Speed", "3"},
        {"Settings", "Late", nullptr},  // only the first [Settings] counts
        {"", "top", nullptr},
        {"Settings", "top", nullptr},
        {"Broken", "Key", "in broken"},
        {"Tail", "Last", "end"},
    };
    for (int style = 0; style < 3; ++style) {
        Put(PathOf(kFile), WithLineBreaks(kLookupFile, style));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "line break style " << style << ": [" << c.section << "] " << c.key);
            // A key that is present but empty must give "" and not the default; only a null
            // expectation stands for a key not found.
            EXPECT_EQ(Str(c.section, c.key), c.expected ? c.expected : "(default)");
        }
    }
}

TEST_F(ProfileTest, NumbersMustBePlainDecimalsThatFit)
{
    struct Case {
        std::string value;
        UINT expected;
    };
    // The limit is on the value, not on the number of digits: 65535 behind twenty zeros is taken,
    // while 65536 gives the default 99 instead of wrapping to 0. Signs, hexadecimal, fractions and
    // trailing characters reject the whole value, so "12a" is not read as 12.
    const Case cases[] = {
        {"7", 7},
        {"007", 7},
        {" 42 ", 42},
        {"\t8\t", 8},
        {"0", 0},
        {"65535", 65535},
        {"000000000000000000065535", 65535},
        {"65536", 99},
        {"70000", 99},
        {"99999999999999999999", 99},
        {"12a", 99},
        {"-3", 99},
        {"+4", 99},
        {"", 99},
        {"1 2", 99},
        {"0x10", 99},
        {"4.5", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value \"" + c.value + "\"");
        Put(PathOf(kFile), "[S]\nk=" + c.value + "\n");
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 99, kFile), c.expected);
    }
}

TEST_F(ProfileTest, DefaultNumberIsTruncatedTo16Bits)
{
    // The default keeps only its low 16 bits: -1 becomes 65535 and 70000 becomes 70000 - 65536 =
    // 4464. A value in the file that is too large is treated differently: it is turned down and
    // the default is used.
    const std::pair<int, UINT> cases[] = {{5, 5}, {-1, 65535}, {70000, 4464}};
    for (const auto& [defaultValue, expected] : cases) {
        EXPECT_EQ(GetPrivateProfileInt("S", "k", defaultValue, "absent.ini"), expected)
            << defaultValue;
    }
}

TEST_F(ProfileTest, StringCopyHonoursCapacity)
{
    Put(PathOf(kFile), "[S]\nk=abcdef\n");
    struct Case {
        int capacity;
        int expectedCount;
    };
    // One place goes to the terminator, so the count is the smaller of 6 and capacity - 1:
    // capacity 6 gives "abcde" and 5, capacity 7 the whole value and 6. Capacity 1 leaves only the
    // terminator.
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {6, 5}, {7, 6}, {32, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        char buffer[40];
        // The fill character makes each byte written by the call visible, including one past the
        // terminator. The buffer is larger than the largest capacity tried, so the checks below
        // stay inside it.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileString("S", "k", "x", buffer, c.capacity, kFile),
                  c.expectedCount);
        if (c.capacity <= 0) {
            EXPECT_EQ(buffer[0], '#');  // nothing written
            continue;
        }
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(c.expectedCount)),
                  std::string("abcdef").substr(0, static_cast<size_t>(c.expectedCount)));
        EXPECT_EQ(buffer[c.expectedCount], '\0');
        // Nothing may be written behind the terminator, not even padding up to the capacity.
        EXPECT_EQ(buffer[c.expectedCount + 1], '#');
    }
}

TEST_F(ProfileTest, StringDefaults)
{
    char buffer[16] = "fallback";
    // The buffer itself may serve as the default.
    EXPECT_EQ(GetPrivateProfileString("S", "k", buffer, buffer, sizeof buffer, "absent.ini"), 8);
    EXPECT_STREQ(buffer, "fallback");

    // A null default counts as an empty string. The buffer still holds "fallback" from above, so
    // the call has to write the terminator and not merely return 0.
    EXPECT_EQ(GetPrivateProfileString("S", "k", nullptr, buffer, sizeof buffer, "absent.ini"), 0);
    EXPECT_STREQ(buffer, "");

    // A null buffer gives 0 even though the capacity says there is room.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "x", nullptr, 16, "absent.ini"), 0);
}

TEST_F(ProfileTest, DamagedTextNeverHidesReadableKeys)
{
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. The noise may
    // contain line breaks and brackets of its own.
    std::mt19937 random(1234);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random());

    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // value of [S] k
    };
    // The s suffix keeps the NUL bytes, where a plain literal would end at the first one. In the
    // case with CR alone the whole text is one line, a header with trailing text, so k is not
    // found. The last case ends in a lone "[", which must not disturb the key before it.
    const Case cases[] = {
        {"NUL bytes", "\0\0[S]\0\n\0\0\n[S]\nk=1\n\0\0\0\n"s, "1"},
        {"random bytes then the section", noise + "\n[S]\nk=2\n", "2"},
        {"random bytes only", noise, nullptr},
        {"byte order mark", "\xEF\xBB\xBF[S]\nk=4\n", "4"},
        {"CR alone is not a line break", "[S]\rk=4\r", nullptr},
        {"stray CR before CRLF", "[S]\r\r\nk=5\r\r\n", "5"},
        {"1 MB line", std::string(1 << 20, 'x') + "\n[S]\nk=6\n", "6"},
        {"only line breaks", std::string(1000, '\n'), nullptr},
        {"header at end without ]", "[S]\nk=7\n[", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(PathOf(kFile), c.text);
        EXPECT_EQ(Str("S", "k"), c.expected ? c.expected : "(default)");
        EXPECT_EQ(GetPrivateProfileInt("Other", "k", 3, kFile), 3);
    }
}

TEST_F(ProfileTest, TenMegabyteFile)
{
    std::string text;
    text.reserve(11 << 20);
    // The loop stops just past 10 MiB, below the 64 MiB that the reader takes, and the reserved 11
    // MiB spare the string from growing on the way.
    for (int i = 0; text.size() < (10u << 20); ++i) {
        text += "[Section" + std::to_string(i) + "]\nkey=" + std::to_string(i) + "\n; filler\n";
    }
    text += "[Last]\nkey=42\n";
    Put(PathOf(kFile), text);

    EXPECT_EQ(GetPrivateProfileInt("Last", "key", 0, kFile), 42);
    // Section1, Section10 and Section100 come earlier in the file, so a match on only the
    // beginning of the name would return one of their numbers instead of 1000.
    EXPECT_EQ(GetPrivateProfileInt("Section1000", "key", 0, kFile), 1000);
    EXPECT_EQ(GetPrivateProfileInt("Absent", "key", 9, kFile), 9);
}

TEST_F(ProfileTest, ReadsSeeChangesAtOnce)
{
    Put(PathOf(kFile), "[S]\nk=1\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, kFile), 1);
    // The new text has the same length as the old and may be written within the same timestamp
    // tick, so a cache that went by size and time could still answer 1.
    Put(PathOf(kFile), "[S]\nk=2\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, kFile), 2);
    ASSERT_EQ(WritePrivateProfileString("S", "k", "3", kFile), TRUE);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, kFile), 3);
}

// --- Writing -----------------------------------------------------------------

TEST_F(ProfileTest, WriteChangesOnlyItsLine)
{
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A new key goes behind the last line of its section that is not blank, and a comment counts
    // as such a line: after "; note" the key comes next and the blank lines stay below it. New
    // lines take the first line break found in the file, or LF if there is none. A replaced last
    // line without a newline stays without one.
    const Case cases[] = {
        {"empty file", "", "S", "k", "v", "[S]\nk=v\n"},
        {"replace keeps CRLF", "[S]\r\nk=1\r\nj=2\r\n", "S", "k", "3", "[S]\r\nk=3\r\nj=2\r\n"},
        {"replace uses the caller's spelling", "[S]\n  KEY = 1 \n", "s", "Key", "2",
         "[S]\nKey=2\n"},
        {"replace the first of duplicated keys", "[S]\nk=1\nk=2\n", "S", "k", "9",
         "[S]\nk=9\nk=2\n"},
        {"replace the last line, no final newline", "[S]\nk=1", "S", "k", "2", "[S]\nk=2"},
        {"insert into the first of duplicated sections", "[S]\na=1\n[T]\n[s]\nk=2\n", "S", "k", "9",
         "[S]\na=1\nk=9\n[T]\n[s]\nk=2\n"},
        {"insert before trailing blank lines", "[S]\na=1\n; note\n\n \t\n[T]\nb=2\n", "S", "k", "v",
         "[S]\na=1\n; note\nk=v\n\n \t\n[T]\nb=2\n"},
        {"insert before trailing blank lines at the end", "[S]\na=1\n\n", "S", "k", "v",
         "[S]\na=1\nk=v\n\n"},
        {"insert under a bare header", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
        {"insert after a last line without newline", "[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v\n"},
        {"insert after a header without newline", "[S]", "S", "k", "v", "[S]\nk=v\n"},
        {"insert with the file's CRLF", "[S]\r\na=1\r\n", "S", "k", "v", "[S]\r\na=1\r\nk=v\r\n"},
        {"the first line break decides", "[S]\r\na=1\n", "S", "k", "v", "[S]\r\na=1\nk=v\r\n"},
        {"append a section", "[T]\nb=2\n", "S", "k", "v", "[T]\nb=2\n[S]\nk=v\n"},
        {"append a section, no final newline", "[T]\nb=2", "S", "k", "v", "[T]\nb=2\n[S]\nk=v\n"},
        {"append a section with CRLF", "[T]\r\nb=2\r\n", "S", "k", "v",
         "[T]\r\nb=2\r\n[S]\r\nk=v\r\n"},
        {"keys before any section are not in it", "k=1\n[S]\n", "S", "k", "v", "k=1\n[S]\nk=v\n"},
        {"value keeps '=' and inner blanks", "[S]\n", "S", "k", "a = b", "[S]\nk=a = b\n"},
        {"empty value", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(PathOf(kFile), c.before);
        ASSERT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kFile), TRUE);
        // The whole file is compared byte for byte, so a change to spacing, a line break or a
        // neighbouring line fails as well.
        EXPECT_EQ(Contents(PathOf(kFile)), c.after);
        // Reading back shows that reader and writer agree on which section and key the names mean,
        // also where the duplicates are left in place.
        EXPECT_EQ(Str(c.section, c.key), c.value);
    }
}

TEST_F(ProfileTest, WriteKeepsEveryOtherByteOfARealisticFile)
{
    const std::string before =
        "; Settings of the saver\r\n"
        "\r\n"
        "[General]\r\n"
        "Theme=dark\r\n"
        "\r\n"
        "[Screen Saver]\r\n"
        "  ; tuned by hand\r\n"
        "Speed = 12   \r\n"
        "Cycle=1\r\n"
        "\r\n"
        "[Other]\r\n"
        "Speed=3\r\n"
        "tail without newline";
    Put(PathOf(kFile), before);
    // The three writes build on each other: the first replaces a line in a section found by
    // different case, the second inserts before the blank line that ends it, and the third appends
    // a section. The header keeps its own spelling, and the unterminated last line must get a CRLF
    // before the new section.
    ASSERT_EQ(WritePrivateProfileString("screen saver", "Speed", "40", kFile), TRUE);
    ASSERT_EQ(WritePrivateProfileString("Screen Saver", "Pattern", "7", kFile), TRUE);
    ASSERT_EQ(WritePrivateProfileString("Password", "Hash", "x", kFile), TRUE);

    const std::string after =
        "; Settings of the saver\r\n"
        "\r\n"
        "[General]\r\n"
        "Theme=dark\r\n"
        "\r\n"
        "[Screen Saver]\r\n"
        "  ; tuned by hand\r\n"
        "Speed=40\r\n"
        "Cycle=1\r\n"
        "Pattern=7\r\n"
        "\r\n"
        "[Other]\r\n"
        "Speed=3\r\n"
        "tail without newline\r\n"
        "[Password]\r\n"
        "Hash=x\r\n";
    EXPECT_EQ(Contents(PathOf(kFile)), after);
    EXPECT_EQ(GetPrivateProfileInt("Other", "Speed", 0, kFile), 3);
}

TEST_F(ProfileTest, WritesThatCouldBreakTheFileAreRefused)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each text would read back as something else. A line break in the value would start lines of
    // its own, here a whole section; "S]x" would end the header early; and key "k=x" with value
    // "v" would be read as key k with value "x=v". A blank key could not be looked up, and a
    // leading '[' or ';' would make the line a header or a comment.
    const Case cases[] = {
        {"S", "k", nullptr},          {"S", nullptr, "v"},     {nullptr, "k", "v"},
        {"S", "k", "1\n[Evil]\nx=1"}, {"S", "k", "1\rx"},      {"S]x", "k", "v"},
        {"S\nx", "k", "v"},           {"S\r", "k", "v"},       {"S", "k=x", "v"},
        {"S", "a\nb", "v"},           {"S", "", "v"},          {"S", " \t ", "v"},
        {"S", "[Evil]", "v"},         {"S", " ;comment", "v"},
    };
    const std::string before = "[S]\nk=1\n";
    // This folder does not exist. An accepted write creates missing folders, so its absence
    // afterwards shows that the names and value are checked before anything is made on disk.
    const std::string fresh = root_ + "/fresh";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.section ? c.section : "(null)") << " / " << (c.key ? c.key : "(null)")
                     << " / " << (c.value ? c.value : "(null)"));
        UseFolder(folder_);
        Put(PathOf(kFile), before);
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kFile), FALSE);
        EXPECT_EQ(Contents(PathOf(kFile)), before);

        UseFolder(fresh);  // nothing is created for a refused write either
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, kFile), FALSE);
        EXPECT_FALSE(fs::exists(fresh));
    }
}

// --- Replacing the file ------------------------------------------------------

TEST_F(ProfileTest, NewFoldersAndFilesAreTheOwnersOnly)
{
    const mode_t oldMask = umask(0);  // the modes must not depend on the umask
    UseFolder(root_ + "/a/b/c");
    // The result is kept and the umask restored before anything is asserted, since a failed
    // assertion leaves the test at once and would leave umask 0 to the tests after it.
    const BOOL written = WritePrivateProfileString("S", "k", "1", kFile);
    umask(oldMask);

    ASSERT_EQ(written, TRUE);
    for (const char* folder : {"/a", "/a/b", "/a/b/c"}) {
        EXPECT_EQ(ModeOf(root_ + folder), 0700u) << folder;
    }
    EXPECT_EQ(ModeOf(root_ + "/a/b/c/" + kFile), 0600u);
    EXPECT_EQ(ModeOf(root_ + "/a/b/c/" + kLock), 0600u);
    // Only the file and its lock may remain. The lock file stays after the write, so an exact
    // listing has to name it.
    EXPECT_EQ(Entries(root_ + "/a/b/c"), (std::set<std::string>{kFile, kLock}));
}

TEST_F(ProfileTest, WrittenFileIsTheOwnersOnlyWhateverItsModeWas)
{
    // The file holds the encoded password: a write also takes back what others
    // could read before.
    for (const mode_t mode : {0644u, 0666u, 0640u, 0604u, 0400u, 0700u}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        // Relies on the write of the round before having set the mode back to 0600; after 0400
        // this file could not be opened for writing by an ordinary user.
        Put(PathOf(kFile), "[S]\nk=1\n");
        ASSERT_EQ(chmod(PathOf(kFile).c_str(), mode), 0);
        // With mode 0400 even the owner may not write to the file, yet the write is expected to
        // succeed, which overwriting it in place would not do for an ordinary user.
        ASSERT_EQ(WritePrivateProfileString("S", "k", "2", kFile), TRUE);
        EXPECT_EQ(ModeOf(PathOf(kFile)), 0600u);
        EXPECT_EQ(Entries(folder_), (std::set<std::string>{kFile, kLock}));  // no temporary left
    }
}

TEST_F(ProfileTest, WriteGoesThroughASymbolicLink)
{
    fs::create_directory(root_ + "/elsewhere");
    const std::string real = root_ + "/elsewhere/real.ini";
    Put(real, "[S]\nk=1\n");
    fs::create_symlink(real, PathOf(kFile));

    // Replacing the link itself by a regular file would leave the real settings file with the old
    // value, so both the link and its target are checked.
    ASSERT_EQ(WritePrivateProfileString("S", "k", "2", kFile), TRUE);
    EXPECT_TRUE(fs::is_symlink(PathOf(kFile)));
    EXPECT_EQ(Contents(real), "[S]\nk=2\n");
    // The temporary is gone and no lock lies beside the target; writers who come through the link
    // lock in the configured folder.
    EXPECT_EQ(Entries(root_ + "/elsewhere"), std::set<std::string>{"real.ini"});

    // A link to nothing is refused, not taken for a new file, so the missing target must not come
    // into being.
    fs::create_symlink(root_ + "/nowhere.ini", PathOf("dangling.ini"));
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", "dangling.ini"), FALSE);
    EXPECT_FALSE(fs::exists(root_ + "/nowhere.ini"));
}

TEST_F(ProfileTest, FolderBlockedByAFile)
{
    const std::string blocker = root_ + "/blocker";
    Put(blocker, "keep");
    // The blocker is tried as the folder itself and as the parent of a folder still to be made;
    // neither can become a directory while the file stands there.
    for (const std::string& folder : {blocker, blocker + "/sub"}) {
        SCOPED_TRACE(folder);
        UseFolder(folder);
        EXPECT_EQ(WritePrivateProfileString("S", "k", "1", kFile), FALSE);
        EXPECT_EQ(Contents(blocker), "keep");
    }
}

TEST_F(ProfileTest, TargetThatCannotBeReadIsNotReplaced)
{
    fs::create_directory(PathOf("folder.ini"));
    EXPECT_EQ(WritePrivateProfileString("S", "k", "1", "folder.ini"), FALSE);
    EXPECT_TRUE(fs::is_empty(PathOf("folder.ini")));

    ASSERT_EQ(mkfifo(PathOf("fifo.ini").c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, so this call must notice what the
    // target is without hanging.
    EXPECT_EQ(WritePrivateProfileString("S", "k", "1", "fifo.ini"), FALSE);
    EXPECT_TRUE(fs::is_fifo(PathOf("fifo.ini")));

    // Larger than any settings file; sparse, so it costs nothing to make.
    const std::string big = PathOf("big.ini");
    Put(big, "[S]\nk=1\n");
    // 65 MiB, just past the 64 MiB that the reader takes. The key stands in the first lines, yet
    // the read below gives the default: an oversized file is turned down whole and not read in
    // part.
    fs::resize_file(big, 65u << 20);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "big.ini"), 0);
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", "big.ini"), FALSE);
    EXPECT_EQ(fs::file_size(big), 65u << 20);
}

TEST_F(ProfileTest, UnreadableTargetIsNotReplaced)
{
    if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
    Put(PathOf(kFile), "[S]\nk=1\n");
    // The file may be written but not read. A writer that took it for empty would succeed and lose
    // every other key, so failing to read the old text has to stop the write.
    ASSERT_EQ(chmod(PathOf(kFile).c_str(), 0200), 0);
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", kFile), FALSE);
    // Needed before the comparison, since Contents could not open the file either.
    ASSERT_EQ(chmod(PathOf(kFile).c_str(), 0600), 0);
    EXPECT_EQ(Contents(PathOf(kFile)), "[S]\nk=1\n");
}

TEST_F(ProfileTest, FailedWriteLeavesTheFileAndNoTemporary)
{
    const std::string before = "[S]\nk=1\n; a comment long enough to pass the limit\n";
    Put(PathOf(kFile), before);

    // Let the temporary file grow to a few bytes only: the write fails part way,
    // for root too.
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    // Only the soft limit is lowered, so the test may raise it again without privileges.
    limit.rlim_cur = 8;
    // Passing the limit raises SIGXFSZ, which ends the process by default. While it is ignored,
    // the write call fails with an error instead, and that is the path under test.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const BOOL written = WritePrivateProfileString("S", "k", "2", kFile);
    // The limit also applies to test output redirected into a file, so it is lifted before any
    // expectation can print.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(written, FALSE);
    EXPECT_EQ(Contents(PathOf(kFile)), before);
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{kFile, kLock}));
}

TEST_F(ProfileTest, ReadOnlyFolder)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Put(PathOf(kFile), "[S]\nk=1\n");
    ASSERT_EQ(chmod(folder_.c_str(), 0500), 0);
    // Without the right to create entries neither the lock nor a temporary can be made. The write
    // has to fail at that point and not fall back to changing the file, which is itself writable,
    // in place.
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", kFile), FALSE);
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    EXPECT_EQ(Contents(PathOf(kFile)), "[S]\nk=1\n");
    // Unlike after other failed writes no lock file is listed, as the folder did not let one be
    // created.
    EXPECT_EQ(Entries(folder_), std::set<std::string>{kFile});
}

// --- Telling a missing value from an unreadable file --------------------------

TEST_F(ProfileTest, ReadStatusTellsAnUnreadableFileFromAMissingKey)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        profile::ReadStatus status;
        UINT value;
    };
    const auto text = [](const char* body) {
        return [body](const std::string& path) { Put(path, body); };
    };
    // In each case k and name are both there or both missing, so that ReadInt and ReadString can
    // be held to the same status. A stored 0 has status Read, which tells it apart from a missing
    // key, where the default 9 comes back.
    const Case cases[] = {
        {"key present", text("[S]\nk=5\nname=abc\n"), profile::ReadStatus::Read, 5},
        {"key set to 0", text("[S]\nk=0\nname=\n"), profile::ReadStatus::Read, 0},
        {"key absent", text("[S]\nother=5\n"), profile::ReadStatus::Absent, 9},
        {"empty file", text(""), profile::ReadStatus::Absent, 9},
        {"no file", [](const std::string&) {}, profile::ReadStatus::Absent, 9},
        {"a folder in its place", [](const std::string& path) { fs::create_directory(path); },
         profile::ReadStatus::Unreadable, 9},
        {"a FIFO in its place", [](const std::string& path) { mkfifo(path.c_str(), 0600); },
         profile::ReadStatus::Unreadable, 9},
        {"larger than the reader takes",
         [](const std::string& path) {
             Put(path, "[S]\nk=5\n");
             fs::resize_file(path, 65u << 20);  // sparse: costs nothing
         },
         profile::ReadStatus::Unreadable, 9},
        {"mode 000",
         [](const std::string& path) {
             Put(path, "[S]\nk=5\nname=abc\n");
             chmod(path.c_str(), 0);
         },
         geteuid() == 0 ? profile::ReadStatus::Read : profile::ReadStatus::Unreadable,
         static_cast<UINT>(geteuid() == 0 ? 5 : 9)},  // root reads whatever the mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // The case before may have left a folder or a FIFO under this name, which would stand in
        // the way of the next one. A file of mode 000 can still be removed, since that depends on
        // the rights of its folder.
        fs::remove_all(PathOf(kFile), ignored);
        c.make(PathOf(kFile));
        // Starts at a value other than the default, so that a 9 shows that ReadInt fills it in for
        // Absent and Unreadable too.
        UINT value = 0;
        EXPECT_EQ(profile::ReadInt("S", "k", 9, kFile, value), c.status);
        EXPECT_EQ(value, c.value);
        char buffer[16];
        EXPECT_EQ(profile::ReadString("S", "name", "dflt", buffer, sizeof buffer, kFile), c.status);
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 9, kFile), c.value);
    }

    // A file standing where the folder should be hides any file there is.
    const std::string blocker = root_ + "/blocker";
    Put(blocker, "x");
    UseFolder(blocker);
    UINT value = 0;
    EXPECT_EQ(profile::ReadInt("S", "k", 9, kFile, value), profile::ReadStatus::Unreadable);
    // A folder that does not exist yet is the ordinary first start, so it is Absent; only the
    // blocked path above is Unreadable.
    UseFolder(root_ + "/no-such-folder");
    EXPECT_EQ(profile::ReadInt("S", "k", 9, kFile, value), profile::ReadStatus::Absent);
    profile::Bind(profile::Binding::NoFile);
    EXPECT_EQ(profile::ReadInt("S", "k", 9, kFile, value), profile::ReadStatus::Absent);
    EXPECT_EQ(value, 9u);
}

TEST_F(ProfileTest, CheckReadableSaysWhy)
{
    Put(PathOf("good.ini"), "[S]\n");
    fs::create_directory(PathOf("folder.ini"));
    Put(PathOf("big.ini"), "");
    fs::resize_file(PathOf("big.ini"), 65u << 20);
    const std::pair<const char*, const char*> cases[] = {
        {"good.ini", ""},
        {"folder.ini", "not a regular file"},
        {"big.ini", "larger than 64 MiB"},
        {"absent.ini", "No such file or directory"},
    };
    for (const auto& [name, why] : cases) {
        std::string reason;
        // The call must return true exactly when the expected reason is empty, so the table needs
        // no column of its own for the result.
        EXPECT_EQ(profile::CheckReadable(PathOf(name), reason), *why == '\0') << name;
        EXPECT_EQ(reason, why) << name;
    }
    std::string reason;
    // A device that never ends: it has to be turned down by its type, since reading until the end
    // would not finish.
    EXPECT_FALSE(profile::CheckReadable("/dev/zero", reason));
    EXPECT_EQ(reason, "not a regular file");
}

// --- Writers one at a time ------------------------------------------------------

// A process of its own holding the writers' lock on the folder's control.ini
// until it is killed or `holdMs` have passed.
class LockHolder {
public:
    // Returns only when the child has reported through the pipe that it holds the lock, so the
    // next write in the test is sure to meet it.
    LockHolder(const std::string& folder, int holdMs)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_ = fork();
        if (pid_ == 0) {
            // The child opens the lock file itself because a flock lock belongs to the open file
            // description. It leaves by _exit, so that it neither runs the rest of the tests nor
            // flushes output buffered by the parent.
            const int fd = open((folder + "/" + kLock).c_str(), O_RDWR | O_CREAT, 0600);
            if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
            if (write(ready[1], "x", 1) != 1) _exit(1);
            usleep(static_cast<useconds_t>(holdMs) * 1000);
            _exit(0);
        }
        // With the parent's copy of the writing end closed, a child that dies before it reports
        // gives an end of file here. Otherwise the read would wait forever.
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the holder took the lock";
        close(ready[0]);
    }
    ~LockHolder()
    {
        // The kernel drops the lock when the process ends, even by SIGKILL. Waiting for the child
        // means the lock is free when the destructor returns and no zombie is left.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Whether the holder has ended (and so let go of the lock).
    bool Ended() const { return waitpid(pid_, nullptr, WNOHANG) == pid_ || kill(pid_, 0) != 0; }

private:
    pid_t pid_ = -1;
};

TEST_F(ProfileTest, AWriterWaitsForTheLockAndGivesUpOnAStuckHolder)
{
    Put(PathOf(kFile), "[S]\nk=1\n");
    {
        // The holder keeps the lock for 300 ms, so the write can only succeed by waiting for it;
        // giving up at the first refusal would fail here.
        LockHolder holder(folder_, 300);
        ASSERT_EQ(WritePrivateProfileString("S", "k", "2", kFile), TRUE);
        EXPECT_TRUE(holder.Ended()) << "the write went ahead only once the holder let go";
    }
    EXPECT_EQ(Contents(PathOf(kFile)), "[S]\nk=2\n");

    // A holder that never lets go: the write fails in the end, the file as it was.
    LockHolder stuck(folder_, 60000);
    // The holder would keep the lock for a minute, so FALSE means that the writer stopped waiting
    // before that. The destructor then kills the holder, and the test need not last the minute.
    EXPECT_EQ(WritePrivateProfileString("S", "k", "3", kFile), FALSE);
    EXPECT_EQ(Contents(PathOf(kFile)), "[S]\nk=2\n");
}

std::string Numbered(char letter, int number)
{
    // Room for the letter, the longest int with its sign and the terminator, 13 characters in all.
    char name[16];
    std::snprintf(name, sizeof name, "%c%d", letter, number);
    return name;
}

TEST_F(ProfileTest, WritesOfTwoProcessesAreNeverLost)
{
    // One process stores a key after another in one section while this one
    // saves whole batches in another: every key of both is there at the end.
    Put(PathOf(kFile), "; shared\n");
    constexpr int kRounds = 60;
    // The child inherits the environment and so writes to the same file. A write reads the old
    // text and replaces the whole file; if the lock did not cover both steps, one process would
    // put back a text without the key that the other had just added.
    const pid_t child = fork();
    if (child == 0) {
        for (int i = 0; i < kRounds; ++i) {
            const std::string key = Numbered('p', i);
            if (!WritePrivateProfileString("Password", key.c_str(), "x", kFile)) _exit(1);
        }
        _exit(0);
    }
    bool allWritten = true;
    for (int i = 0; i < kRounds; ++i) {
        profile::BeginBatch(kFile);
        // The same eight keys are written in each round with the number of the round, so all of
        // them must end at 59.
        for (int k = 0; k < 8; ++k) {
            const std::string key = Numbered('s', k);
            WritePrivateProfileString("Saver", key.c_str(), std::to_string(i).c_str(), kFile);
        }
        // A failed commit is noted and the loop goes on, so the child is waited for in any case.
        allWritten &= profile::CommitBatch() == TRUE;
    }
    int status = 0;
    // The child must be done before the keys are read, or its last ones might not be in the file
    // yet.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(allWritten);
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_EQ(Str("Password", (Numbered('p', i)).c_str()), "x") << i;
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(Str("Saver", (Numbered('s', k)).c_str()), std::to_string(kRounds - 1));
    }
}

// --- Batches -----------------------------------------------------------------

TEST_F(ProfileTest, ABatchReachesTheFileWholeOrNotAtAll)
{
    const std::string before = "[S]\r\na=0\r\n; keep\r\n[T]\r\nb=0\r\n";
    struct Case {
        const char* what;
        std::vector<std::array<const char*, 3>> writes;
        std::function<void()> trouble;     // done before the commit
        std::optional<std::string> after;  // nothing: the file as it was
    };
    const auto noTrouble = [] {};
    // In the first case the writes apply in the order given, so the second write to a wins and
    // gives 5, while c goes behind "; keep" and U becomes a new section at the end. In the refused
    // cases the good writes before and after the bad one are dropped with it.
    const Case cases[] = {
        {"all taken, in their order",
         {{"S", "a", "1"}, {"S", "c", "2"}, {"T", "b", "3"}, {"U", "d", "4"}, {"S", "a", "5"}},
         noTrouble,
         "[S]\r\na=5\r\n; keep\r\nc=2\r\n[T]\r\nb=3\r\n[U]\r\nd=4\r\n"},
        {"a refused write refuses the lot",
         {{"S", "a", "1"}, {"S", "c", "2\nx=1"}, {"T", "b", "3"}},
         noTrouble,
         std::nullopt},
        {"a refused key refuses the lot",
         {{"S", "a", "1"}, {"S", "[c]", "2"}},
         noTrouble,
         std::nullopt},
        {"a folder that cannot be used",
         {{"S", "a", "1"}},
         [this] { UseFolder(root_ + "/blocker/sub"); },
         std::nullopt},
        {"the writers' lock held throughout", {{"S", "a", "1"}}, nullptr, std::nullopt},
    };
    Put(root_ + "/blocker", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the folder that an earlier case may have switched to.
        UseFolder(folder_);
        Put(PathOf(kFile), before);
        profile::BeginBatch(kFile);
        for (const auto& [section, key, value] : c.writes) {
            // The result is left unchecked here, as a refused write has to show in the commit.
            WritePrivateProfileString(section, key, value, kFile);
        }
        EXPECT_EQ(Contents(PathOf(kFile)), before) << "nothing written before the commit";
        std::optional<LockHolder> holder;
        // An empty function marks the case with the lock. The holder starts only now, after the
        // writes were collected, so it is the commit that meets it.
        if (c.trouble) {
            c.trouble();
        } else {
            holder.emplace(folder_, 60000);
        }
        EXPECT_EQ(profile::CommitBatch(), c.after ? TRUE : FALSE);
        holder.reset();
        EXPECT_EQ(Contents(folder_ + "/" + kFile), c.after.value_or(before));
    }
}

TEST_F(ProfileTest, AFailedReplacementLeavesTheFileAsItWas)
{
    const std::string before = "[S]\nk=1\n";
    Put(PathOf(kFile), before);
    profile::BeginBatch(kFile);
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        WritePrivateProfileString("S", key, "some long enough value", kFile);
    }
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    limit.rlim_cur = 40;  // room for about half of the new file
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The commit writes the eight new keys as one text and runs into the limit on the way. None of
    // them may reach the file, not even those that would have fitted.
    const BOOL written = profile::CommitBatch();
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(written, FALSE);
    EXPECT_EQ(Contents(PathOf(kFile)), before);
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{kFile, kLock}));
}

TEST_F(ProfileTest, OtherWritesGoStraightThroughDuringABatch)
{
    Put(PathOf(kFile), "[S]\nk=1\n");
    Put(PathOf("other.ini"), "");
    EXPECT_EQ(profile::CommitBatch(), FALSE) << "no batch begun";

    profile::BeginBatch(kFile);
    // Held back by the batch: the file still says k=1 until the commit, as the comparison after
    // the thread shows.
    WritePrivateProfileString("S", "k", "2", kFile);
    EXPECT_EQ(WritePrivateProfileString("S", "k", "3", "other.ini"), TRUE);
    EXPECT_EQ(Contents(PathOf("other.ini")), "[S]\nk=3\n");
    // Another thread's write is its own, not part of this thread's batch, and
    // it has no batch to commit.
    BOOL elsewhere = FALSE;
    // Starts as TRUE, so that FALSE afterwards must come from the call in the thread.
    BOOL committedElsewhere = TRUE;
    // Joined at once, which puts this write surely between the start of the batch and its commit.
    // That it succeeds also shows that an open batch does not hold the writers' lock.
    std::thread([&elsewhere, &committedElsewhere] {
        elsewhere = WritePrivateProfileString("P", "x", "y", kFile);
        committedElsewhere = profile::CommitBatch();
    }).join();
    EXPECT_EQ(elsewhere, TRUE);
    EXPECT_EQ(committedElsewhere, FALSE);
    EXPECT_EQ(Contents(PathOf(kFile)), "[S]\nk=1\n[P]\nx=y\n");
    EXPECT_EQ(profile::CommitBatch(), TRUE);
    // The batch is applied to the file as it is at the commit and not to a copy from its start;
    // otherwise the thread's section [P] would be lost.
    EXPECT_EQ(Contents(PathOf(kFile)), "[S]\nk=2\n[P]\nx=y\n");

    // After the commit, writes go to the file again.
    EXPECT_EQ(WritePrivateProfileString("S", "k", "4", kFile), TRUE);
    EXPECT_EQ(Str("S", "k"), "4");
}

// --- Bindings ----------------------------------------------------------------

TEST_F(ProfileTest, SingleFileIsReadOnly)
{
    const std::string bound = root_ + "/bound.ini";
    Put(bound, "[S]\nk=5\n");
    // From here on every name leads to this one file, even names that do not exist in the
    // configured folder.
    profile::Bind(profile::Binding::SingleFile, bound);

    EXPECT_EQ(profile::ResolvePath("anything.ini"), bound);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 1, "anything.ini"), 5);
    EXPECT_EQ(Str("S", "k", kFile), "5");
    EXPECT_EQ(WritePrivateProfileString("S", "k", "6", kFile), FALSE);
    EXPECT_EQ(WritePrivateProfileString("S", "new", "6", "anything.ini"), FALSE);
    EXPECT_EQ(Contents(bound), "[S]\nk=5\n");
    // The refused writes left nothing in the configured folder either, not even a lock file.
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ProfileTest, NoFileReadsNothingAndWritesNothing)
{
    // The file is really there with 5, so the default 1 below shows that the binding keeps it from
    // being read.
    Put(PathOf(kFile), "[S]\nk=5\n");
    profile::Bind(profile::Binding::NoFile);

    EXPECT_EQ(profile::ResolvePath(kFile), "");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 1, kFile), 1);
    EXPECT_EQ(Str("S", "k"), "(default)");
    EXPECT_EQ(WritePrivateProfileString("S", "k", "6", kFile), FALSE);
    EXPECT_EQ(Contents(PathOf(kFile)), "[S]\nk=5\n");

    // Binding back takes effect with the next read, and the file is found as it was.
    profile::Bind(profile::Binding::ConfigFolder);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 1, kFile), 5);
}

}  // namespace
