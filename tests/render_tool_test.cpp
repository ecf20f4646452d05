// orvane-render as a user runs it: the expected pictures, the formats and the
// answers to bad arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>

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

// `status` is the exit code, or -1 when the shell that std::system started did not exit normally.
struct ToolRun {
    int status;
    std::string errors;
};

// Runs the tool with the arguments in `folder`, its standard error captured;
// `prefix` is shell text run before it (a limit, an environment variable).
ToolRun RenderTool(const std::string& folder, const std::string& arguments,
                   const std::string& prefix = "")
{
    const ScratchFolder scratch;
    const std::string errors = scratch.File("stderr.txt");
    // Only the paths are quoted; `arguments` is left for the shell to split into words. The &&
    // keeps the tool from running in the wrong place when cd fails.
    const std::string command = "cd '" + folder + "' && " + prefix + " '" ORVANE_RENDER_TOOL "' " +
                                arguments + " 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
}

// Runs a shell script in `folder` and returns its standard output.
std::string ShellIn(const std::string& folder, const std::string& script)
{
    const ScratchFolder scratch;
    const std::string out = scratch.File("stdout.txt");
    // The braces collect the output of the whole script, not just of its last command. The
    // script's exit status is dropped, so it has to print whatever the caller checks.
    std::system(
        ("cd '" + folder + "' && { " + script + " ; } > '" + out + "' 2> /dev/null").c_str());
    return ReadFile(out);
}

// A newline ends a line: "a\n" gives one line, "a\n\n" two and an empty text none. A last line
// without a newline counts too.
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
    std::string arguments = ReadFile((golden / "args").string());
    // Drops the first word of the file. Without a space find gives npos, and npos + 1 wraps to 0,
    // so the text stays whole.
    arguments = arguments.substr(arguments.find(' ') + 1);
    // --out is appended below; a newline left here would end the shell command before it.
    while (!arguments.empty() && (arguments.back() == '\n' || arguments.back() == ' '))
        arguments.pop_back();
    for (const char* environment : {"", "ORVANE_CLOCK_JUMP=0"}) {
        ScratchFolder out;
        const ToolRun run =
            RenderTool(golden.string(), arguments + " --out '" + out.Path() + "'", environment);
        ASSERT_EQ(run.status, 0) << run.errors;
        int compared = 0;
        for (const auto& entry : std::filesystem::directory_iterator(golden)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".ppm") continue;
            ++compared;
            // EXPECT_TRUE on a plain comparison keeps gtest from printing two whole binary
            // pictures when they differ.
            EXPECT_TRUE(ReadFile(entry.path().string()) == ReadFile(out.File(name)))
                << GetParam() << "/" << name << " " << environment;
        }
        EXPECT_GT(compared, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, ExpectedPictures,
                         ::testing::Values("g1-defaults", "g2-type6-striped",
                                           "g3-type18-bugify-odd", "g4-random-30waves"));

TEST(RenderTool, PngHoldsTheSamePictureAsPpm)
{
    ScratchFolder out;
    ASSERT_EQ(RenderTool(out.Path(), "--size 37x21 --cursor 0,0 --at 0,250 --format ppm").status,
              0);
    // PNG is what comes without --format. The moments are listed the other way round, so the
    // pictures must not depend on the order of --at either.
    ASSERT_EQ(RenderTool(out.Path(), "--size 37x21 --cursor 0,0 --at 250,0").status, 0);
    for (const char* moment : {"0", "250"}) {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(ReadPng(out.File(std::string("frame-") + moment + ".png"), width, height, rgb));
        EXPECT_EQ(width, 37);
        EXPECT_EQ(height, 21);
        const std::string ppm = ReadFile(out.File(std::string("frame-") + moment + ".ppm"));
        // The header is 3 + 6 + 4 = 13 bytes, and 37 * 21 * 3 = 2331 bytes of RGB follow. A row is
        // 111 bytes, not a multiple of 4, so row padding left in the PPM would show.
        const std::string header = "P6\n37 21\n255\n";
        ASSERT_EQ(ppm.substr(0, header.size()), header);
        EXPECT_TRUE(ppm.substr(header.size()) == std::string(rgb.begin(), rgb.end())) << moment;
    }
}

TEST(RenderTool, DefaultsAreOneSecondOfA640By480Screen)
{
    ScratchFolder out;
    ASSERT_EQ(RenderTool(out.Path(), "--format ppm").status, 0);
    EXPECT_EQ(ReadFile(out.File("frame-1000.ppm")).substr(0, 15), "P6\n640 480\n255\n");
}

TEST(RenderTool, StartNearTheWrapOfTheTickCount)
{
    ScratchFolder out;
    // The start is 6 short of 2^32, so a 32-bit count wraps between the first two moments: after 3
    // ms it is 4294967293, after 10 ms it is 4 and after 200 ms it is 194.
    const ToolRun run = RenderTool(
        out.Path(), "--size 32x24 --cursor 0,0 --start 4294967290 --at 3,10,200 --format ppm");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(ReadFile(out.File("frame-200.ppm")).empty());
}

TEST(RenderTool, BadArgumentsGetOneLineAndStatusTwo)
{
    ScratchFolder folder;
    // Nothing is put into the folder, so missing.ini and no-such-folder do not exist there.
    // 4294967296 is 2^32, one more than a 32-bit tick count holds.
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
    // A directory in place of the file cannot be read as one whoever runs the test; taking away
    // the read permission would not stop root.
    const std::string directory = folder.File("settings-dir");
    std::filesystem::create_directory(directory);
    ToolRun run = RenderTool(folder.Path(), "--ini settings-dir");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("settings-dir"), std::string::npos) << run.errors;

    const std::string blocker = folder.Write("plain-file", "x");
    run = RenderTool(folder.Path(), "--out plain-file");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("plain-file"), std::string::npos) << run.errors;
}

TEST(RenderTool, SettingsFilesTheReaderRefusesEndTheRunAtOnce)
{
    ScratchFolder folder;
    ASSERT_EQ(mkfifo(folder.File("fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("folder.ini"));
    folder.Write("big.ini", "[Screen Saver.Orvane]\nType=3\n");
    // 100u << 20 is 100 MiB, over the 64 MiB limit. The file starts with an ordinary settings
    // section, so its size is what is left to object to.
    std::filesystem::resize_file(folder.File("big.ini"), 100u << 20);  // sparse
    struct Case {
        const char* file;
        const char* why;
    };
    // /dev/zero has no end yet reports a size of 0, so a check of the size alone would let it
    // through.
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
        EXPECT_EQ(run.status, 2) << c.file;
        ASSERT_EQ(Lines(run.errors).size(), 1u) << c.file << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.file), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.why), std::string::npos) << run.errors;
        // A run without --at writes frame-1000.png by default, so its absence shows that the run
        // ended before the picture was written.
        EXPECT_FALSE(std::filesystem::exists(folder.File("frame-1000.png"))) << c.file;
    }
}

TEST(RenderTool, AScreenThatDoesNotFitInMemoryGetsOneLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    ScratchFolder out;
    // 1.5 GB of address space: far less than the 5 GB such a screen needs.
    const ToolRun run =
        RenderTool(out.Path(), "--size 32767x32767 --at 0", "ulimit -v 1500000 && ");
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(Lines(run.errors).size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("not enough memory for a 32767x32767 screen"), std::string::npos)
        << run.errors;
}

// What the tool writes, the names it writes it under and the temporaries
// that stand for them meanwhile.
struct WritingCase {
    const char* name;
    const char* arguments;
    // This list has to be complete: the folder's listing is compared with it at the end, and a
    // name not given here counts as a leftover.
    std::vector<std::string> written;
};

const WritingCase WritingCases[] = {
    {"png", "--size 48x32 --cursor 0,0 --at 0,300", {"frame-0.png", "frame-300.png"}},
    {"ppm", "--size 48x32 --cursor 0,0 --at 300 --format ppm", {"frame-300.ppm"}},
    {"gif", "--size 48x32 --cursor 0,0 --record r.gif --to 400", {"r.gif"}},
    {"y4m", "--size 48x32 --cursor 0,0 --record r.y4m --to 400", {"r.y4m"}},
};

// Another user's symlinks at the names the tool writes, and at the names of
// temporaries it used to write through, all pointing at a file of the
// user's: the tool replaces the names and never writes through them.
TEST(RenderTool, PlantedSymlinksAreNeverWrittenThrough)
{
    for (const WritingCase& c : WritingCases) {
        ScratchFolder folder;
        const std::string settings = "[Screen Saver.Orvane]\nType=3\n";
        const std::string victim = folder.Write("control.ini", settings);
        std::vector<std::string> expected = {"control.ini"};
        for (const std::string& name : c.written) {
            for (const std::string& planted : {name, name + ".part"}) {
                std::filesystem::create_symlink(victim, folder.File(planted));
                // Both names are expected afterwards: the output name as a new regular file, the
                // .part name because the planted link has to stay where it is.
                expected.push_back(planted);
            }
        }
        // Fixing the umask makes the mode checked below predictable, whatever umask the test
        // inherited: 0666 without the bits of 022 is 0644.
        const ToolRun run = RenderTool(folder.Path(), c.arguments, "umask 022 &&");
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.errors;
        EXPECT_TRUE(ReadFile(victim) == settings) << c.name << ": written through a symlink";
        for (const std::string& name : c.written) {
            const std::filesystem::path path = folder.File(name);
            // symlink_status looks at the name itself; status would follow a link to control.ini
            // and report a regular file even if the link were still there.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)))
                << c.name << ": " << name;
            EXPECT_GT(std::filesystem::file_size(path), 0u) << c.name << ": " << name;
            // The mode of a new file, not the temporary's own.
            EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0644))
                << c.name << ": " << name;
        }
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.name << ": a temporary is left";
    }
}

// SIGINT, SIGTERM or SIGHUP while a temporary exists ends the tool by that
// signal, and the temporary goes with it.
TEST(RenderTool, SignalsWhileWritingLeaveNoTemporary)
{
    struct Case {
        const char* name;
        const char* arguments;  // a run that writes for a while
        int signal;
    };
    // Big pictures and very long recordings keep a temporary around long enough to be seen and for
    // the signal to arrive while it exists.
    const Case cases[] = {
        {"png", "--size 3000x3000 --cursor 0,0 --at 1000,1001,1002", SIGINT},
        {"ppm", "--size 3000x3000 --cursor 0,0 --at 1000,1001,1002 --format ppm", SIGHUP},
        {"gif", "--size 64x48 --cursor 0,0 --record r.gif --to 100000000", SIGTERM},
        {"y4m", "--size 64x48 --cursor 0,0 --record r.y4m --to 100000000", SIGINT},
    };
    for (const Case& c : cases) {
        // The script starts the tool in the background and looks every 10 ms for a name ending in
        // .part, for at most 3000 rounds or about 30 s. Then it sends the signal and prints the
        // status that wait gives. The tool inherits the ignored XFSZ, so at the size limit its
        // writes fail instead of another signal ending it first.
        ScratchFolder folder;
        // The shell would have a job in the background ignore SIGINT; the
        // size limit keeps a recording that goes on from filling the disk.
        const std::string script =
            "trap '' XFSZ; ulimit -f 1000000; env --default-signal=INT '" ORVANE_RENDER_TOOL "' " +
            std::string(c.arguments) +
            " & tool=$!; i=0; "
            "until ls | grep -q '[.]part$' || [ $i -ge 3000 ]; do sleep 0.01; i=$((i+1)); done; "
            "kill -" +
            std::to_string(c.signal) + " $tool; wait $tool; echo $?";
        // The shell reports a death by signal as 128 plus its number: SIGINT is 2, so 130 is
        // expected.
        EXPECT_EQ(ShellIn(folder.Path(), script), std::to_string(128 + c.signal) + "\n") << c.name;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".part"), std::string::npos) << c.name << ": " << name;
        }
    }
}

TEST(RenderTool, CursorInTheCornerKeepsTheSaverFromStarting)
{
    struct Case {
        const char* cursor;
        int status;
    };
    // On the default 640x480 screen the corner is the last 30 pixels each way, and both
    // coordinates must lie in it: 610,450 is its first pixel, while 609 and 449 each miss by one.
    // 700,900 is off the screen and still keeps the saver from starting. That refusal ends with 1,
    // apart from the 2 of bad arguments.
    for (Case c :
         {Case{"610,450", 1}, Case{"609,479", 0}, Case{"639,449", 0}, Case{"700,900", 1}}) {
        ScratchFolder out;
        const ToolRun run =
            RenderTool(out.Path(), std::string("--cursor ") + c.cursor + " --at 10");
        EXPECT_EQ(run.status, c.status) << c.cursor;
        EXPECT_EQ(std::filesystem::exists(out.File("frame-10.png")), c.status == 0) << c.cursor;
        EXPECT_EQ(Lines(run.errors).size(), c.status == 0 ? 0u : 1u) << run.errors;
    }
}

TEST(RenderTool, SettingsFileIsNeverWritten)
{
    ScratchFolder folder;
    const std::string settings = "[Screen Saver.Orvane]\r\nType=3\r\n";
    folder.Write("control.ini", settings);
    // The mode makes an attempt to write fail for an ordinary user. Root is not held by it, so the
    // bytes are compared as well.
    chmod(folder.File("control.ini").c_str(), 0444);
    ASSERT_EQ(
        RenderTool(folder.Path(), "--size 40x16 --cursor 0,0 --ini control.ini --at 50").status, 0);
    EXPECT_EQ(ReadFile(folder.File("control.ini")), settings);
}

}  // namespace
