// Small helpers shared by the tests: scratch folders, settings files, screen
// hashes and generator states that lead to a wanted draw.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/picture.h"
#include "engine/random.h"
#include "entry/program_state.h"
#include "platform/driver/headless_driver.h"
#include "platform/system/profile.h"
#include "saver/display_surface.h"
#include "tools/render_session.h"

namespace test_support {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// FNV-1a over the bytes: a compact fingerprint of a screen for pinned values.
inline uint64_t Fingerprint(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// The first generator state (counting up from 1) for which `wanted` holds of
// the draws that follow.
inline uint32_t StateGiving(const std::function<bool(RandomState&)>& wanted)
{
    for (uint32_t state = 1;; ++state) {
        RandomState random{state};
        if (wanted(random)) return state;
    }
}

// A saver run on a headless screen with the settings given as section lines.
// The cursor rests at the top left, outside the corner that keeps a saver
// from starting (on a small screen the corner covers the centre).
inline bool StartSaver(const ScratchFolder& folder, int16_t width, int16_t height,
                       const std::string& settingsLines, uint32_t start = 0,
                       display::DeviceKind device = display::DeviceKind::Palette,
                       bool clockJump = true)
{
    RenderSetup setup;
    setup.clockJump = clockJump;
    setup.width = width;
    setup.height = height;
    setup.start = start;
    setup.device = device;
    setup.iniFile = folder.Write("control.ini", "[Screen Saver.Orvane]\n" + settingsLines);
    setup.cursorX = 0;
    setup.cursorY = 0;
    return StartRender(setup);
}

// A test of the whole program as a fresh start makes it: its settings in a
// scratch folder, the layer reset, a headless screen of the given size with
// the clock at 1000.
class HeadlessProgram : public ::testing::Test {
protected:
    void Start(int16_t width, int16_t height)
    {
        setenv("ORVANE_CONFIG_DIR", folder.Path().c_str(), 1);
        profile::Bind(profile::Binding::ConfigFolder);
        ResetProgram();
        headless::Open(width, height, display::DeviceKind::Palette, 1000);
    }
    void TearDown() override { unsetenv("ORVANE_CONFIG_DIR"); }

    ScratchFolder folder;
};

// The picture the running saver shows.
inline Picture& ShownPicture() { return *DisplaySurface.picture; }

inline std::vector<uint8_t> ScreenAt(uint64_t offset)
{
    RenderUntil(offset);
    std::vector<uint8_t> rgb;
    ScreenRgb(rgb);
    return rgb;
}

}  // namespace test_support
