// orvane-render as a user runs it: the expected pictures, the formats and the
// answers to bad arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "tools/picture_files.h"

namespace {

using test_support::ReadFile;
using test_support::ScratchFolder;

// Runs the built tool in a scratch or test data folder and checks its exit status, its error text
// and the pictures it writes. Each test goes through RenderTool, which returns a ToolRun, and
// Lines splits the error text so a test can ask for exactly one line. Pictures are compared with
// stored ones, or PNG with PPM from a second run. The remaining tests cover refused input: status
// 2 for arguments, files or memory, and 1 for a cursor that keeps the saver from starting.
struct ToolRun {
    int status;
    std::string errors;
};

// Runs the tool with the arguments in `folder`, its standard error captured;
// `prefix` is shell text run before it (a limit, an environment variable).
ToolRun RenderTool(const std::string& folder, const std::string& arguments,
                   const std::string& prefix = "")
{
    // A separate folder, so the captured errors do not turn up among the tool's own files.
    const ScratchFolder scratch;
    const std::string errors = scratch.File("stderr.txt");
    // `prefix` lands directly before the tool's path, so it can be a variable assignment, a
    // wrapper such as "timeout 30 " or a command ending in "&& ". Standard output is not captured.
    const std::string command = "cd '" + folder + "' && " + prefix + " '" ORVANE_RENDER_TOOL "' " +
                                arguments + " 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    // -1 marks a shell that did not exit normally and matches no status the tests expect.
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
}

// An empty text gives no lines, so a silent run counts as 0.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class ExpectedPictures : public ::testing::TestWithParam<const char*> {};

// With the clock's jump over timer messages that change nothing, and without.
TEST_P(ExpectedPictures, ComeOutByteForByte)
{
    const std::filesystem::path golden =
        std::filesystem::path(ORVANE_TEST_DATA) / "golden" / GetParam();
    // Each golden folder keeps its command line in "args", next to the pictures it should produce.
    std::string arguments = ReadFile((golden / "args").string());
    // Drops the first word, the program's name. Without a space find returns npos, and npos + 1 is
    // 0, so the text is kept whole.
    arguments = arguments.substr(arguments.find(' ') + 1);
    // A newline left at the end would end the shell command before " --out" is added.
    while (!arguments.empty() && (arguments.back() == '\n' || arguments.back() == ' '))
        arguments.pop_back();
    for (const char* environment : {"", "ORVANE_CLOCK_JUMP=0"}) {
        ScratchFolder out;
        // Runs inside the golden folder so that relative names in the arguments resolve there,
        // while --out sends the pictures elsewhere and leaves the expected ones untouched.
        const ToolRun run =
            RenderTool(golden.string(), arguments + " --out '" + out.Path() + "'", environment);
        ASSERT_EQ(run.status, 0) << run.errors;
        int compared = 0;
        for (const auto& entry : std::filesystem::directory_iterator(golden)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".ppm") continue;
            ++compared;
            EXPECT_TRUE(ReadFile(entry.path().string()) == ReadFile(out.File(name)))
                << GetParam() << "/" << name << " " << environment;
        }
        // Without this, a folder with no .ppm files would pass with nothing compared.
        EXPECT_GT(compared, 0);
    }
}

// The values are folder names under "golden"; a new folder is tested only once it is listed here.
INSTANTIATE_TEST_SUITE_P(Golden, ExpectedPictures,
                         ::testing::Values("g1-defaults", "g2-type6-striped",
                                           "g3-type18-bugify-odd", "g4-random-30waves"));

TEST(RenderTool, PngHoldsTheSamePictureAsPpm)
{
    ScratchFolder out;
    ASSERT_EQ(RenderTool(out.Path(), "--size 37x21 --cursor 0,0 --at 0,250 --format ppm").status,
              0);
    // No --format here, so this also shows that PNG is the default. The moments come in falling
    // order and must still give the right picture under each name.
    ASSERT_EQ(RenderTool(out.Path(), "--size 37x21 --cursor 0,0 --at 250,0").status, 0);
    for (const char* moment : {"0", "250"}) {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(ReadPng(out.File(std::string("frame-") + moment + ".png"), width, height, rgb));
        EXPECT_EQ(width, 37);
        EXPECT_EQ(height, 21);
        const std::string ppm = ReadFile(out.File(std::string("frame-") + moment + ".ppm"));
        const std::string header = "P6\n37 21\n255\n";
        ASSERT_EQ(ppm.substr(0, header.size()), header);
        // Past the header a PPM is plain RGB bytes, the same layout ReadPng returns.
        EXPECT_TRUE(ppm.substr(header.size()) == std::string(rgb.begin(), rgb.end())) << moment;
    }
}

TEST(RenderTool, DefaultsAreOneSecondOfA640By480Screen)
{
    ScratchFolder out;
    ASSERT_EQ(RenderTool(out.Path(), "--format ppm").status, 0);
    // The header is 15 bytes long: 3 for "P6\n", 8 for the size and 4 for "255\n". The file's name
    // shows the default moment, 1000.
    EXPECT_EQ(ReadFile(out.File("frame-1000.ppm")).substr(0, 15), "P6\n640 480\n255\n");
}

TEST(RenderTool, StartNearTheWrapOfTheTickCount)
{
    ScratchFolder out;
    // 4294967290 + 6 reaches 2^32, so moment 3 lies before the wrap and 10 and 200 after it.
    const ToolRun run = RenderTool(
        out.Path(), "--size 32x24 --cursor 0,0 --start 4294967290 --at 3,10,200 --format ppm");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(ReadFile(out.File("frame-200.ppm")).empty());
}

TEST(RenderTool, BadArgumentsGetOneLineAndStatusTwo)
{
    ScratchFolder folder;
    // Several rows sit just outside a limit: 4294967296 is one more than 32 bits hold, and -1 one
    // below zero. Others lack a value, name an unknown option or point to something that does not
    // exist.
    const std::string cases[] = {
        "--size 0x10",
        "--size 10",
        "--size 40000x10",
        "--size axb",
        "--start -1",
        "--start 4294967296",
        "--at 1,,2",
        "--at x",
        "--format gif",
        "--device mono",
        "--frobnicate 1",
        "--size",
        "--ini missing.ini",
        "--out no-such-folder",
        "extra",
        "--cursor 5",
        "--cursor -1,3",
    };
    for (const std::string& arguments : cases) {
        const ToolRun run = RenderTool(folder.Path(), arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(Lines(run.errors).size(), 1u) << arguments << ": " << run.errors;
    }
}

TEST(RenderTool, UnreadableSettingsAndUnwritableFolderAreNamed)
{
    ScratchFolder folder;
    const std::string directory = folder.File("settings-dir");
    std::filesystem::create_directory(directory);
    ToolRun run = RenderTool(folder.Path(), "--ini settings-dir");
    EXPECT_EQ(run.status, 2);
    // The message must name the path, so that the user knows which argument to correct.
    EXPECT_NE(run.errors.find("settings-dir"), std::string::npos) << run.errors;

    const std::string blocker = folder.Write("plain-file", "x");
    run = RenderTool(folder.Path(), "--out plain-file");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("plain-file"), std::string::npos) << run.errors;
}

TEST(RenderTool, SettingsFilesTheReaderRefusesEndTheRunAtOnce)
{
    ScratchFolder folder;
    // A named pipe with no writer: a plain open for reading would block.
    ASSERT_EQ(mkfifo(folder.File("fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("folder.ini"));
    folder.Write("big.ini", "[Screen Saver.Orvane]\nType=3\n");
    // The file begins with valid settings and grows to 100 MiB, over the 64 MiB limit, so its size
    // is the only ground for refusing it.
    std::filesystem::resize_file(folder.File("big.ini"), 100u << 20);  // sparse
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"fifo.ini", "not a regular file"},  // opening it for reading would wait for a writer
        {"/dev/zero", "not a regular file"},
        {"folder.ini", "not a regular file"},
        {"big.ini", "larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        // The time limit turns a hang into a failure here.
        const ToolRun run =
            RenderTool(folder.Path(), std::string("--ini ") + c.file, "timeout 30 ");
        // timeout ends a hanging run with status 124, which fails here.
        EXPECT_EQ(run.status, 2) << c.file;
        ASSERT_EQ(Lines(run.errors).size(), 1u) << c.file << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.file), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.why), std::string::npos) << run.errors;
        // The default picture's name; its absence shows the run ended before rendering.
        EXPECT_FALSE(std::filesystem::exists(folder.File("frame-1000.png"))) << c.file;
    }
}

TEST(RenderTool, AScreenThatDoesNotFitInMemoryGetsOneLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    // ulimit counts in KiB and holds only for the shell that this one run starts, so later tests
    // keep their memory.
    ScratchFolder out;
    // 1.5 GB of address space: far less than the 5 GB such a screen needs.
    const ToolRun run =
        RenderTool(out.Path(), "--size 32767x32767 --at 0", "ulimit -v 1500000 && ");
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(Lines(run.errors).size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("not enough memory for a 32767x32767 screen"), std::string::npos)
        << run.errors;
}

TEST(RenderTool, CursorInTheCornerKeepsTheSaverFromStarting)
{
    struct Case {
        const char* cursor;
        int status;
    };
    // On the default 640x480 screen the corner is the last 30 pixels both ways: x from 610 and y
    // from 450. 609,479 and 639,449 each miss it by one pixel in one direction and so start. A
    // position beyond the screen is refused as well.
    for (Case c :
         {Case{"610,450", 1}, Case{"609,479", 0}, Case{"639,449", 0}, Case{"700,900", 1}}) {
        ScratchFolder out;
        const ToolRun run =
            RenderTool(out.Path(), std::string("--cursor ") + c.cursor + " --at 10");
        EXPECT_EQ(run.status, c.status) << c.cursor;
        // The picture must be there exactly when the run succeeds.
        EXPECT_EQ(std::filesystem::exists(out.File("frame-10.png")), c.status == 0) << c.cursor;
        EXPECT_EQ(Lines(run.errors).size(), c.status == 0 ? 0u : 1u) << run.errors;
    }
}

TEST(RenderTool, SettingsFileIsNeverWritten)
{
    ScratchFolder folder;
    const std::string settings = "[Screen Saver.Orvane]\r\nType=3\r\n";
    folder.Write("control.ini", settings);
    // Read-only, so an attempt to write fails for an ordinary user. Root is not held back by the
    // mode, and for that case the comparison below still catches a change, line endings included.
    chmod(folder.File("control.ini").c_str(), 0444);
    ASSERT_EQ(
        RenderTool(folder.Path(), "--size 40x16 --cursor 0,0 --ini control.ini --at 50").status, 0);
    EXPECT_EQ(ReadFile(folder.File("control.ini")), settings);
}

}  // namespace
