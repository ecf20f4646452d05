// No copy of a typed password outlives its use: after the change-password
// dialog and after the saver's prompt, the process's writable memory (heap,
// stacks, data) is searched for the passwords that were typed.
//
// The passwords are made at run time, so the program file holds no copy, and
// they live only in a mapping of the search's own, which it leaves out. The
// search looks for every run of six characters of a password, in the case
// typed and in upper case (the form the encoding starts from), so that the
// pieces a growing or shrinking buffer leaves behind are found too. The
// encoding leaves much of a long password as it was upper-cased, and the
// settings file's text, which the program reads, holds the stored form: runs
// that the stored form holds as well are left out of the search. The runs
// are made well below the test's frame and the search runs on a thread of its
// own, so that what a run leaves on the stack is still there to be found.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/settings.h"
#include "entry/entry.h"
#include "entry/program_state.h"
#include "password/change_password_dialog.h"
#include "password/password_encoding.h"
#include "password/password_store.h"
#include "platform/driver/headless_driver.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"
#include "platform/wipe.h"
#include "setup/setup_dialog.h"
#include "test_support.h"

namespace {

using test_support::ScratchFolder;

constexpr size_t Piece = 6;
constexpr size_t ScratchBytes = 1 << 20;

// The search's own memory: the passwords and the buffer memory is read into.
// A mapping apart from the heap, so it can be left out of the search.
class Scratch {
public:
    Scratch()
    {
        void* at =
            mmap(nullptr, ScratchBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at != MAP_FAILED) base_ = static_cast<char*>(at);
    }
    ~Scratch()
    {
        if (base_ != nullptr) munmap(base_, ScratchBytes);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool Ok() const { return base_ != nullptr; }
    uintptr_t Begin() const { return reinterpret_cast<uintptr_t>(base_); }
    uintptr_t End() const { return Begin() + ScratchBytes; }

    // A fresh password, kept here with a zero after it. Letters, digits and
    // punctuation mixed at random: such a run of six is found nowhere else.
    std::string_view NewPassword(size_t length)
    {
        static constexpr std::string_view Alphabet =
            "abcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,-./:;<>?@^_{|}~";
        static uint64_t state = static_cast<uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid());
        char* text = base_ + used_;
        for (size_t i = 0; i < length; ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            text[i] = Alphabet[(state >> 33) % Alphabet.size()];
        }
        text[length] = '\0';
        used_ += length + 1;
        return {text, length};
    }
    // The same in upper case, and its stored form, kept here too.
    std::string_view Upper(std::string_view password)
    {
        char* text = Copy(password);
        for (size_t i = 0; i < password.size(); ++i) {
            const char c = text[i];
            text[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return {text, password.size()};
    }
    std::string_view Stored(std::string_view password)
    {
        char* text = Copy(password);
        EncodePassword(text);
        return {text, password.size()};
    }
    char* Buffer() { return base_ + PasswordRoom; }
    static constexpr size_t PasswordRoom = 4096;
    static constexpr size_t BufferBytes = ScratchBytes - PasswordRoom;

private:
    char* Copy(std::string_view text)
    {
        char* copy = base_ + used_;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        used_ += text.size() + 1;
        return copy;
    }

    char* base_ = nullptr;
    size_t used_ = 0;
};

struct Region {
    uintptr_t begin;
    uintptr_t end;
    std::string name;
};

// The readable and writable mappings, but the scratch mapping and the
// sanitizers' shadow memory (terabytes reserved, holding no program data).
std::vector<Region> WritableRegions(const Scratch& scratch)
{
    constexpr uintptr_t Largest = uintptr_t{1} << 32;
    std::vector<Region> regions;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, name;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, name);
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w') continue;
        const size_t dash = range.find('-');
        const uintptr_t begin = std::strtoull(range.substr(0, dash).c_str(), nullptr, 16);
        const uintptr_t end = std::strtoull(range.substr(dash + 1).c_str(), nullptr, 16);
        if (end - begin > Largest || name == "[vvar]") continue;
        // The kernel may have joined the scratch mapping to a neighbour.
        const uintptr_t skipFrom = scratch.Begin(), skipTo = scratch.End();
        if (end <= skipFrom || begin >= skipTo) {
            regions.push_back({begin, end, name});
            continue;
        }
        if (begin < skipFrom) regions.push_back({begin, skipFrom, name});
        if (end > skipTo) regions.push_back({skipTo, end, name});
    }
    return regions;
}

// The texts a search looks for, and the runs it leaves out.
struct Sought {
    std::vector<std::string_view> texts;
    std::vector<std::string_view> stored;
};

// Where in writable memory a run of `Piece` characters of any of the texts
// lies, as "region+offset: text t from character i" lines (which name no
// character, so that the report holds no copy).
std::vector<std::string> FindPieces(Scratch& scratch, const Sought& sought)
{
    struct Wanted {
        std::string_view piece;
        size_t text;
        size_t from;
    };
    std::vector<Wanted> pieces;
    const auto inStoredForm = [&sought](std::string_view piece) {
        for (std::string_view stored : sought.stored) {
            if (stored.find(piece) != std::string_view::npos) return true;
        }
        return false;
    };
    for (size_t t = 0; t < sought.texts.size(); ++t) {
        const std::string_view text = sought.texts[t];
        for (size_t i = 0; i + Piece <= text.size(); ++i) {
            const std::string_view piece = text.substr(i, Piece);
            if (!inStoredForm(piece)) pieces.push_back({piece, t, i});
        }
    }
    std::vector<std::string> found;
    const int mem = open("/proc/self/mem", O_RDONLY);
    if (mem < 0) return {"cannot open /proc/self/mem"};
    char* buffer = scratch.Buffer();
    for (const Region& region : WritableRegions(scratch)) {
        // Chunks overlap by a piece's length, so that none is cut in two.
        for (uintptr_t at = region.begin; at < region.end;) {
            const size_t want = std::min<uintptr_t>(Scratch::BufferBytes, region.end - at);
            const ssize_t got = pread(mem, buffer, want, static_cast<off_t>(at));
            if (got <= 0) break;
            const std::string_view chunk(buffer, static_cast<size_t>(got));
            for (const Wanted& wanted : pieces) {
                const std::string_view piece = wanted.piece;
                for (size_t p = chunk.find(piece); p != chunk.npos; p = chunk.find(piece, p + 1)) {
                    std::ostringstream where;
                    where << (region.name.empty() ? "anonymous" : region.name) << "+0x" << std::hex
                          << (at + p - region.begin) << std::dec << ": text " << wanted.text
                          << " from character " << wanted.from;
                    found.push_back(where.str());
                }
            }
            const size_t read = static_cast<size_t>(got);
            if (read < want || at + read >= region.end) break;
            at += read - (Piece - 1);
        }
    }
    close(mem);
    return found;
}

// The search on a thread of its own, so that its calls leave the stack of the
// test's thread as it was. The test's own copies of the texts went through
// the vector registers, and starting a thread may save them all on this
// stack (the first start binds a library call): they are cleared first.
std::vector<std::string> Search(Scratch& scratch, const Sought& sought)
{
    wipe::Registers();
    std::vector<std::string> found;
    std::thread([&] { found = FindPieces(scratch, sought); }).join();
    return found;
}

// Runs `work` well below the caller's frame, so that what it leaves on the
// stack stays there for the search, past the few calls that start it.
[[gnu::noinline]] void RunDeep(const std::function<void()>& work)
{
    volatile char room[16384];
    room[0] = 0;
    work();
    room[sizeof room - 1] = 0;
}

class PasswordMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.Ok());
        setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
        profile::Bind(profile::Binding::ConfigFolder);
        ResetProgram();
        headless::Open(800, 600, display::DeviceKind::Palette, 1000);
        folder.Write("control.ini", "[Screen Saver.Orvane]\nPWProtected=1\n");
        ModuleInstance = 1;
        LoadSaverSettings();
    }
    void TearDown() override { unsetenv("ORVANE_CONFIG_DIR"); }

    // Each password and its upper case, but for what the stored form holds.
    Sought Forms(std::vector<std::string_view> passwords)
    {
        Sought forms;
        for (std::string_view password : passwords) {
            forms.texts.push_back(password);
            forms.texts.push_back(scratch.Upper(password));
            forms.stored.push_back(scratch.Stored(password));
        }
        return forms;
    }

    static void Key(uint64_t at, WPARAM key)
    {
        headless::Script({headless::KeyDown(at, key), headless::KeyUp(at + 1, key)});
    }

    Scratch scratch;
    ScratchFolder folder;
};

const std::vector<std::string> NothingFound;

// A short password stays inside its string; a long one (the fields take 20)
// outgrows that and moves to a buffer of its own.
constexpr size_t Lengths[] = {12, 20};

TEST_F(PasswordMemory, NoCopyOutlivesTheChangePasswordDialog)
{
    for (const size_t length : Lengths) {
        SetUp();
        const std::string_view old = scratch.NewPassword(length);
        const std::string_view fresh = scratch.NewPassword(length);
        RunDeep([old] { StorePassword(old.data()); });  // as an earlier setup would have
        const Sought forms = Forms({old, fresh});
        ASSERT_EQ(Search(scratch, forms), NothingFound) << "before the run";

        // With both new fields emptied, no copy of what they held is left.
        const Sought newOnly = Forms({fresh});
        std::vector<std::string> whileEmptied{"not searched"};
        headless::Snapshots({100, 350}, [&](uint64_t now) {
            if (now == 350) {
                whileEmptied = Search(scratch, newOnly);
                return;
            }
            RECT rect;
            GetWindowRect(GetDlgItem(GetActiveWindow(), IDC_SET_PASSWORD), &rect);
            const auto x = static_cast<int16_t>((rect.left + rect.right) / 2);
            const auto y = static_cast<int16_t>((rect.top + rect.bottom) / 2);
            headless::Script({headless::MoveTo(now + 1, x, y), headless::Press(now + 2, 1),
                              headless::Release(now + 3, 1)});
        });
        // The old password; the new one with a slip put right, and a retyping
        // that does not match, which empties both fields; the new one twice.
        headless::Script(headless::Typed(200, old));
        Key(210, VK_TAB);
        headless::Script(headless::Typed(220, fresh.substr(0, 5)));
        headless::Script(headless::Text(225, "\b\b"));
        headless::Script(headless::Typed(230, fresh.substr(3)));
        Key(240, VK_TAB);
        headless::Script(headless::Typed(250, fresh.substr(1)));
        Key(260, VK_RETURN);
        Key(300, VK_RETURN);  // the mismatch box; the focus is on the new field
        headless::Script(headless::Typed(400, fresh));
        Key(410, VK_TAB);
        headless::Script(headless::Typed(420, fresh));
        Key(430, VK_RETURN);  // stored; the dialog closes
        Key(500, VK_ESCAPE);  // the setup closes
        headless::EndAt(1000);
        RunDeep([] { EXPECT_EQ(WinMain(1, 0, "/c", 1), 1); });
        bool changed = false;
        RunDeep([&] { changed = MatchesStoredPassword(fresh.data()); });
        ASSERT_TRUE(changed) << "the run did what it should";

        EXPECT_EQ(whileEmptied, NothingFound) << length << " characters, fields emptied";
        EXPECT_EQ(Search(scratch, forms), NothingFound) << length << " characters, at the end";
    }
}

TEST_F(PasswordMemory, NoCopyOutlivesTheSaversPrompt)
{
    for (const size_t length : Lengths) {
        SetUp();
        const std::string_view right = scratch.NewPassword(length);
        const std::string_view wrong = scratch.NewPassword(length);
        RunDeep([right] { StorePassword(right.data()); });
        const Sought forms = Forms({right, wrong});
        ASSERT_EQ(Search(scratch, forms), NothingFound) << "before the run";

        headless::PlaceCursor(320, 240);
        Key(300, 'K');                                  // the prompt opens
        headless::Script(headless::Typed(600, wrong));  // a wrong try
        Key(700, VK_RETURN);
        Key(900, VK_RETURN);  // the incorrect-password box
        // The saver runs on with the wrong try behind it.
        std::vector<std::string> whileRunning;
        headless::Snapshots({1200}, [&](uint64_t) { whileRunning = Search(scratch, forms); });
        Key(1500, 'K');
        headless::Script(headless::Typed(1700, right));
        Key(1800, VK_RETURN);
        headless::EndAt(4000);
        RunDeep([] { EXPECT_EQ(WinMain(1, 0, "/s", 1), 0); });
        ASSERT_LT(headless::Elapsed(), 4000u) << "the right password ended the saver";

        EXPECT_EQ(whileRunning, NothingFound) << length << " characters, while the saver runs";
        EXPECT_EQ(Search(scratch, forms), NothingFound) << length << " characters, at the end";
    }
}

}  // namespace
