/*
 * Drives the saver on the headless backend in two ways. A stepwise run goes through StartRender,
 * RenderUntil with rising offsets and EndRender, with the screen read in between; a whole-program
 * run hands its moments over first and then leaves control to WinMain. Both begin in Prepare, and
 * EndRender and RunSaverProgram bind the profile to the config folder again.
 */
#include "tools/render_session.h"

#include "engine/settings.h"
#include "entry/entry.h"
#include "entry/program_state.h"
#include "platform/driver/headless_driver.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"
#include "saver/saver_class.h"

namespace {

// The saver runs while its window is there: its destruction ends the loop.
bool Running() { return IsWindow(SaverWindowHandle) != FALSE; }

void Prepare(const RenderSetup& setup)
{
    // Comes first because it finds the old window through SaverWindowHandle and rebinds the
    // profile, which the binding below must override.
    EndRender();
    ResetProgram();
    headless::Open(setup.width, setup.height, setup.device, setup.start, setup.clockJump);
    if (setup.iniFile.empty()) {
        profile::Bind(profile::Binding::NoFile);
    } else {
        profile::Bind(profile::Binding::SingleFile, setup.iniFile);
    }
    // Each axis falls back on its own: cursorX -1 with cursorY 10 on a 640-wide screen gives 320,
    // 10.
    headless::PlaceCursor(setup.cursorX < 0 ? setup.width / 2 : setup.cursorX,
                          setup.cursorY < 0 ? setup.height / 2 : setup.cursorY);
}

}  // namespace

bool StartRender(const RenderSetup& setup)
{
    Prepare(setup);
    ModuleInstance = 1;
    const bool made = CreateSaverWindow(ModuleInstance, 0, SW_SHOWNORMAL, "/s") != FALSE;
    if (made) headless::RunUntil(0);  // the window is created and erased at the start
    return made;
}

void RenderUntil(uint64_t offset)
{
    if (Running()) headless::RunUntil(offset);
}

void ScreenRgb(std::vector<uint8_t>& rgb) { display::ToRgb(rgb); }

void EndRender()
{
    if (Running()) DestroyWindow(SaverWindowHandle);
    profile::Bind(profile::Binding::ConfigFolder);
}

int RunSaverProgram(const RenderSetup& setup, const std::vector<uint64_t>& moments,
                    const std::function<void(uint64_t)>& atMoment)
{
    Prepare(setup);
    headless::Snapshots(moments, atMoment);
    headless::EndAt(moments.empty() ? 0 : moments.back());
    const int exitCode = WinMain(1, 0, "/s", SW_SHOWNORMAL);
    profile::Bind(profile::Binding::ConfigFolder);
    return exitCode;
}

bool SaverStarted() { return SaverWindowHandle != 0; }
