// Sends an arbitrary sequence of input events (keys, typed text, buttons,
// moves, the display's close request, and what the display may do to the
// window) to a saver protected by a password, on the headless backend, and
// checks that nothing but the password ends it: whenever the saver ends, the
// prompt was open just before the event that ended it and its field held text
// the stored password accepts. One operation types the password, so that the
// fuzzer reaches the ending too.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "entry/entry.h"
#include "entry/program_state.h"
#include "fuzz/fuzz_check.h"
#include "password/password_prompt.h"
#include "password/password_store.h"
#include "platform/driver/headless_driver.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"
#include "saver/saver_class.h"

namespace {

constexpr const char* Password = "Secret7";
constexpr int16_t Width = 160;
constexpr int16_t Height = 120;
// Events come this far apart; the field is looked at half-way between two.
constexpr uint64_t Spacing = 10;
constexpr size_t MaxEvents = 64;

// The keys worth pressing: what edits the field, what the prompt and the box
// answer to, and a few that mean nothing to them.
const WPARAM Keys[] = {'A',       'S',     'E',       'C',       'R',    'T',      '7',
                       'O',       'Q',     VK_RETURN, VK_ESCAPE, VK_TAB, VK_SPACE, VK_BACK,
                       VK_DELETE, VK_LEFT, VK_RIGHT,  VK_HOME,   VK_END, VK_SHIFT, VK_CONTROL,
                       VK_MENU,   VK_F1,   0xBE,      0xFF};

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The steps of one event (or none), at moment `at`.
std::vector<headless::Step> Event(Bytes& in, uint64_t at)
{
    using headless::Disturbance;
    const uint8_t op = in.Next();
    switch (op % 11) {
    case 0: {
        const uint8_t which = in.Next();
        return {headless::KeyDown(at, Keys[which % std::size(Keys)], (which & 0x80) != 0)};
    }
    case 1: {
        const uint8_t which = in.Next();
        return {headless::KeyUp(at, Keys[which % std::size(Keys)], (which & 0x80) != 0)};
    }
    case 2: {
        const char typed[1] = {static_cast<char>(in.Next())};
        return headless::Text(at, std::string_view(typed, 1));
    }
    case 3:
        return {headless::MoveBy(at, static_cast<int8_t>(in.Next()) / 8,
                                 static_cast<int8_t>(in.Next()) / 8)};
    case 4: return {headless::MoveTo(at, in.Next() % Width, in.Next() % Height)};
    case 5: return {headless::Press(at, 1 + in.Next() % 3)};
    case 6: return {headless::Release(at, 1 + in.Next() % 3)};
    case 7: {
        if ((op & 0x80) == 0) return {headless::CloseRequest(at)};
        // What a desktop does to one window, named by its id (small in a fresh run).
        const uint8_t which = in.Next();
        const uint32_t window = which % 16;
        switch (which / 16 % 3) {
        case 0: return {headless::CloseRequest(at, window)};
        case 1: return {headless::WindowMoved(at, window, in.Next() % Width, in.Next() % Height)};
        default: return {headless::WindowFocused(at, window)};
        }
    }
    case 8: return headless::Text(at, (op & 0x80) != 0 ? "secret7" : Password);
    case 9: {
        const Disturbance kinds[] = {Disturbance::Unmap, Disturbance::Reshape,
                                     Disturbance::CoverOver};
        return {headless::Disturb(at, kinds[in.Next() % 3])};
    }
    default: return {headless::KeyDown(at, VK_RETURN)};  // the usual end of a try
    }
}

std::string settingsFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/orvane-fuzz-XXXXXX";
    CHECK(mkdtemp(pattern) != nullptr);
    settingsFolder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(settingsFolder, ignored);
    });
    setenv("ORVANE_CONFIG_DIR", settingsFolder.c_str(), 1);
    profile::Bind(profile::Binding::ConfigFolder);
    FILE* file = std::fopen((settingsFolder + "/control.ini").c_str(), "w");
    CHECK(file != nullptr);
    std::fputs("[Screen Saver.Orvane]\nPWProtected=1\n", file);
    std::fclose(file);
    ResetProgram();
    headless::Open(Width, Height, display::DeviceKind::Palette, 1000);
    LoadSaverSettings();
    CHECK(StorePassword(Password));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetProgram();
    headless::Open(Width, Height, display::DeviceKind::Palette, 1000);
    Bytes in(data, size);
    std::vector<headless::Step> script;
    size_t events = 0;
    for (; !in.Done() && events < MaxEvents; ++events) {
        for (const headless::Step& step : Event(in, (events + 1) * Spacing)) script.push_back(step);
    }
    const uint64_t end = (events + 2) * Spacing;

    // What the field held after each event: nothing when no prompt was open.
    std::vector<std::optional<std::string>> field(events + 1);
    std::vector<uint64_t> moments;
    for (size_t k = 0; k <= events; ++k) moments.push_back(k * Spacing + Spacing / 2);
    headless::Snapshots(moments, [&field](uint64_t moment) {
        const HWND prompt = GetActiveWindow();
        if (ClosingInProgress == 0 || GetDlgItem(prompt, IDC_PASSWORD_FIELD) == 0) return;
        char text[64] = {};
        GetDlgItemText(prompt, IDC_PASSWORD_FIELD, text, sizeof text);
        field[moment / Spacing] = text;
    });
    headless::PlaceCursor(Width / 2, Height / 2);
    headless::Script(std::move(script));
    headless::EndAt(end);
    CHECK(WinMain(1, 0, "/s", 1) == 0);
    const uint64_t endedAt = headless::Elapsed();
    if (endedAt < end) {
        // Ended by the event at endedAt: just before it, the prompt held the password.
        const size_t before = endedAt / Spacing - 1;
        CHECK(endedAt % Spacing == 0 && endedAt >= Spacing);
        CHECK(field[before].has_value());
        CHECK(MatchesStoredPassword(field[before]->c_str()));
    }
    return 0;
}
